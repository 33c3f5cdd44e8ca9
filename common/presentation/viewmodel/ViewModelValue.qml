import QtQml

// A property of a view model ("state" unless `name` says otherwise) as a screen or a pop-up draws
// it. A screen that leaves, or a pop-up that fades out, is still drawn for a moment after its view
// model has ended: it then keeps showing the last value instead of reading the ended view model.
//   readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }
//   uiState: shown.value
QtObject {
    property var vm: null
    property string name: "state"
    // The value while the view model lives.
    property var last: null
    readonly property var value: vm ? vm[name] : last

    onValueChanged: {
        if (vm)
            last = value
    }
    Component.onCompleted: last = value
}
