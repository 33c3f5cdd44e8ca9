#pragma once

#include "platform/browser/DesktopOpener.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QQmlEngine;
class QQuickWindow;

namespace tanvex::platform::savepanel {

// The desktop's save panel: the file dialog of Qt Quick Dialogs over the program's window
// (native where the desktop offers one), asking for a file of the given type and allowing new
// folders.
class QuickSavePanel final : public QObject, public browser::SavePanel {
    Q_OBJECT

public:
    // `parentWindow` gives the window the dialog belongs to (the program's main window).
    QuickSavePanel(QQmlEngine* engine, std::function<QQuickWindow*()> parentWindow, QObject* parent = nullptr);
    ~QuickSavePanel() override;

    void chooseSaveFile(const QString& suggestedName, const QString& fileType,
                        std::function<void(std::optional<QString>)> done) override;

    // The dialog now open, or null.
    [[nodiscard]] QObject* currentDialog() const { return m_dialog; }

private Q_SLOTS:
    void onAccepted();
    void onRejected();

private:
    void finish(std::optional<QString> path);

    QQmlEngine* m_engine;
    std::function<QQuickWindow*()> m_parentWindow;
    QPointer<QObject> m_dialog;
    std::function<void(std::optional<QString>)> m_done;
};

} // namespace tanvex::platform::savepanel
