import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons

// The mode links: one text button per option, 16 dp apart, at most 360 dp wide; a click asks
// for the option's form.
Column {
    id: root

    required property var formState
    required property var vm

    Repeater {
        model: root.formState.modeOptions.length
        TertiaryButton {
            required property int index
            readonly property bool last: index === root.formState.modeOptions.length - 1
            objectName: "authModeOption" + index
            width: root.width
            modifier: AppButtonsDefaults.modifier({ bottomPadding: last ? 0 : 16, leftPadding: 16, rightPadding: 16,
                                                    fixedHeight: 52, defaultWidth: true, maxWidth: 360 })
            text: AppTexts.text(root.formState.modeOptions[index].text, AppTexts.revision)
            onClicked: root.vm.changeAuthModeAt(index)
        }
    }
}
