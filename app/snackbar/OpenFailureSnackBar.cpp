/*
 * Turns each failure to open something into a localized error message and hands it to the shared
 * snackbar manager.
 */
#include "app/snackbar/OpenFailureSnackBar.h"

#include "app/texts/AppTexts.h"

namespace tanvex::app {

using common::presentation::SnackBarInfo;

OpenFailureSnackBar::OpenFailureSnackBar(std::shared_ptr<common::presentation::SnackBarManager> snackBars)
    : m_snackBars(std::move(snackBars))
{
}

void OpenFailureSnackBar::cannotOpenLink()
{
    // The text is passed as data naming the string, not as a string already resolved here.
    m_snackBars->showMessage(SnackBarInfo::error(textData(AppString::open_link_failed)));
}

void OpenFailureSnackBar::cannotOpenMail()
{
    m_snackBars->showMessage(SnackBarInfo::error(textData(AppString::open_mail_failed)));
}

void OpenFailureSnackBar::cannotOpenHelpWindow()
{
    m_snackBars->showMessage(SnackBarInfo::error(textData(AppString::help_window_failed)));
}

} // namespace tanvex::app
