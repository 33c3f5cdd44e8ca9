#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "platform/webwindow/WebWindowController.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QQmlEngine;

namespace tanvex::common::support {

// The one owner of the help-centre windows of the process: each window's controller lives until
// its window is closed, whoever opened it (closing the screen that opened an article leaves the
// article open). The windows share one QML engine. What is still open when the application
// object goes is closed with it.
class HelpWindows final : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] static HelpWindows& shared();

    // Opens `url` in a new window under a controller of its own (see
    // WebWindowController::show); null when no window could be made. The load watch runs in
    // `scope`; links that leave the page's site go to `openOutside` (none: dropped).
    QPointer<platform::webwindow::WebWindowController> open(
        const QString& url, std::function<void()> onLoaded, const coroutines::CoroutineScope& scope,
        platform::webwindow::HelpPagePolicy::OpenOutside openOutside = {});
    // The controllers whose windows are open, oldest first.
    [[nodiscard]] QList<platform::webwindow::WebWindowController*> controllers() const;
    // Closes every window.
    void closeAll();

private:
    HelpWindows();
    ~HelpWindows() override;
    QQmlEngine& engine();

    std::unique_ptr<QQmlEngine> m_engine;
};

} // namespace tanvex::common::support
