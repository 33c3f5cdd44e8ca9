import QtQuick
import Tanvex.App.Layout
import Tanvex.Presentation.Theme
import Tanvex.Ui.Account.Devices

// The devices list under the toolbar (on its bg2 bar): the count line or the info line, then one
// row per device, kept by id: a new row fades in, a removed one fades out and the others move to
// their places (springs of damping 1 and stiffness 400). A chosen device leaves as `deleteDevice`.
AppVerticalLayout {
    id: root

    property var devicesState: null

    signal deleteDevice(string id)

    toolbarState: devicesState ? devicesState.toolbar : null
    barColor: AppColors.bg2
    content: Component {
        ListView {
            id: list
            objectName: "devicesList"
            required property paddingValues innerPadding
            // The bars' heights as the list's own space: it starts under them and scrolls
            // beneath. They are measured after the list is made, so until the user scrolls it
            // is kept at its start when they change.
            topMargin: innerPadding.top
            bottomMargin: innerPadding.bottom
            property bool userMoved: false
            onMovementStarted: userMoved = true
            onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
            onOriginYChanged: if (!userMoved) contentY = originY - topMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: DevicesListModel {
                rows: root.devicesState ? root.devicesState.devices : []
            }
            header: Column {
                width: list.width
                DevicesHeader {
                    visible: root.devicesState !== null && root.devicesState.header !== null
                             && root.devicesState.header !== undefined
                    width: parent.width
                    text: visible ? root.devicesState.header : null
                }
                DevicesInfoRow {
                    visible: root.devicesState !== null && root.devicesState.info !== null
                             && root.devicesState.info !== undefined
                    width: parent.width
                    text: visible ? root.devicesState.info : null
                }
            }
            delegate: DeviceItem {
                required property var device
                required property bool fresh
                required property int index
                width: list.width
                deviceRow: device
                appearing: fresh
                isFirst: index === 0
                isLast: index === list.count - 1
                onDeleteDevice: id => root.deleteDevice(id)
            }
        }
    }
}
