import QtQuick

// The host of a server list that the mobile platforms let the user pull to refresh. On the
// desktop (the platform here is always macOS) it only hosts its children, filling it: there is
// no pull gesture, no indicator and no dimming, and `refresh` is never emitted.
//   MobileAppPullToRefreshBox { anchors.fill: parent; refreshing: s.isLoading; onRefresh: vm.refresh()
//       ListView { anchors.fill: parent } }
Item {
    id: root

    property bool refreshing: false
    // Where the indicator would sit below the top (the height of the bars over the list).
    property real indicatorTopOffset: 0
    default property alias content: holder.data

    signal refresh()

    Item {
        id: holder
        objectName: "pullToRefreshContent"
        anchors.fill: parent
    }
}
