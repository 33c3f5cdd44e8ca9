import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Widgets.Buttons

// A pop-up's primary button, 24 dp below what is above it, 48 dp high across the width; on a
// TV layout it takes the focus when the pop-up opens.
//   PopUpPrimaryOption { width: parent.width; text: "Retry"; onClicked: vm.retryConnectionCheck() }
PrimaryButton {
    modifier: AppButtonsDefaults.modifier({ topPadding: 24, fixedHeight: 48 })
    TvFocus.tvInitialFocus: true
}
