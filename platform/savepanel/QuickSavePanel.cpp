#include "platform/savepanel/QuickSavePanel.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSavePanel, "tanvex.platform.savepanel")

namespace tanvex::platform::savepanel {

namespace {

const char* const DialogQml = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
}
)";

} // namespace

QuickSavePanel::QuickSavePanel(QQmlEngine* engine, std::function<QQuickWindow*()> parentWindow, QObject* parent)
    : QObject(parent), m_engine(engine), m_parentWindow(std::move(parentWindow))
{
}

QuickSavePanel::~QuickSavePanel()
{
    delete m_dialog.data();
}

void QuickSavePanel::chooseSaveFile(const QString& suggestedName, const QString& fileType,
                                    std::function<void(std::optional<QString>)> done)
{
    if (m_dialog) {
        // One question at a time.
        QMetaObject::invokeMethod(this, [done = std::move(done)]() { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    m_done = std::move(done);
    QQmlComponent component(m_engine);
    component.setData(DialogQml, QUrl(QStringLiteral("qrc:/QuickSavePanel.qml")));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QObject* dialog = component.createWithInitialProperties({
        {QStringLiteral("nameFilters"),
         QStringList{fileType.toUpper() + QStringLiteral(" (*.") + fileType + QLatin1Char(')')}},
        {QStringLiteral("defaultSuffix"), fileType},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(suggestedName))},
    });
    if (!dialog) {
        qCWarning(lcSavePanel).noquote() << "no save panel:" << component.errorString();
        finish(std::nullopt);
        return;
    }
    if (QQuickWindow* window = m_parentWindow ? m_parentWindow() : nullptr) {
        dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
    }
    m_dialog = dialog;
    // The dialog's signals belong to its QML type: connected by name.
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QuickSavePanel::onAccepted()
{
    const QUrl file = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    finish(file.isLocalFile() ? std::optional<QString>(file.toLocalFile()) : std::nullopt);
}

void QuickSavePanel::onRejected()
{
    finish(std::nullopt);
}

void QuickSavePanel::finish(std::optional<QString> path)
{
    if (m_dialog) {
        disconnect(m_dialog, nullptr, this, nullptr);
        m_dialog->deleteLater();
        m_dialog.clear();
    }
    if (auto done = std::move(m_done)) {
        m_done = {};
        QMetaObject::invokeMethod(this, [done, path]() { done(path); }, Qt::QueuedConnection);
    }
}

} // namespace tanvex::platform::savepanel
