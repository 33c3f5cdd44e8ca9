import QtQuick
import Tanvex.Presentation.StackHost

// The screen stack as this platform shows it: the stack host with its own transitions and back
// gesture, given the stack, its back handler, the back action and what draws each child.
//   NativeStackNavigation {
//       stack: root.vm.screens; backHandler: root.vm.backHandler
//       content: Component { StackContent { required property var child } }
//       onBack: root.vm.onBack()
//   }
PlatformStackHost {
    objectName: "nativeStackNavigation"
}
