#pragma once

#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app {

// What could not be opened on this desktop, told in an error snackbar: "open_link_failed" for a
// link, "open_mail_failed" for a new mail message, "help_window_failed" for a help window.
class OpenFailureSnackBar final : public common::presentation::OpenFailureNotice {
public:
    explicit OpenFailureSnackBar(std::shared_ptr<common::presentation::SnackBarManager> snackBars);

    void cannotOpenLink() override;
    void cannotOpenMail() override;
    void cannotOpenHelpWindow() override;

private:
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBars;
};

} // namespace tanvex::app
