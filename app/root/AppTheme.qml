import QtQuick
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme

// The app's look around everything it draws: the Cupertino look of the kit (no ripple) and the
// content colour text1. The texts come through the engine's AppTexts and Strings, which follow
// the language and the remote overrides (their `revision`).
//   AppTheme { anchors.fill: parent; Item { ... } }
AdaptiveTheme {
    id: root

    default property alias content: holder.data

    theme: AdaptiveTheme.Cupertino

    ContentColorProvider {
        anchors.fill: parent
        color: AppColors.text1

        Item {
            id: holder
            objectName: "appThemeContent"
            anchors.fill: parent
        }
    }
}
