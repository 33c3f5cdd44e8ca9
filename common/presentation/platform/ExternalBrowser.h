#pragma once

#include "common/core/coroutines/Task.h"

#include <QString>

namespace tanvex::common::presentation {

// Opening things outside the app: web pages, new mail messages, system settings panes, the
// sharing picker.
class ExternalBrowser {
public:
    virtual ~ExternalBrowser() = default;
    virtual void finish() = 0;
    virtual bool openUrl(const QString& url) = 0;
    virtual coroutines::Task<bool> openAndWaitUrl(QString url) = 0;
    virtual bool openMail(const QString& mail, const QString& subject) = 0;
    virtual void openSettings(const QString& settingsUri) = 0;
    virtual bool openSharing(const QString& text) = 0;
};

// Tells the user that what they asked for could not be opened on this desktop: a link (no program
// opens it, or it is refused), a new mail message (no mail program writes it), or a help-centre
// window (its article went to the browser instead).
class OpenFailureNotice {
public:
    virtual ~OpenFailureNotice() = default;
    virtual void cannotOpenLink() = 0;
    virtual void cannotOpenMail() = 0;
    virtual void cannotOpenHelpWindow() = 0;
};

} // namespace tanvex::common::presentation
