import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// While the device is offline: a connectivity re-check and the e-mail support; no close control
// (only its host removes it).
PopUp {
    id: root

    required property NoInternetVM vm

    image: Images.vectorIcon("NoInternet")
    title: AppTexts.resource("no_internet_title", [], AppTexts.revision)
    description: AppTexts.resource("no_internet_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("no_internet_retry_button", [], AppTexts.revision)
    primaryAction: () => root.vm.retryConnectionCheck()
    secondaryOption: AppTexts.resource("main_support_email", [], AppTexts.revision)
    secondaryAction: () => root.vm.openEmailSupport()
}
