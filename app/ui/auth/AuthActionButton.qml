import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons

// The main button: the state's primary text, enabled while every field is valid; it sends the
// form. 14 dp above, 12 dp below, the standard button size.
PrimaryButton {
    id: root

    required property var formState
    required property var vm

    objectName: "authPrimaryButton"
    modifier: AppButtonsDefaults.modifier({ topPadding: 14, bottomPadding: 12, leftPadding: 16, rightPadding: 16,
                                            fixedHeight: 52, defaultWidth: true })
    enabled: formState.primaryButtonEnabled
    text: AppTexts.text(formState.primaryButtonText, AppTexts.revision)
    onClicked: vm.authRequest()
}
