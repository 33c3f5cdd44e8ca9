import QtQuick
import Tanvex.App.Texts
import Tanvex.Ui.Websites

// The edit form of a website row, 12 dp from the top and 20 dp from the bottom, its parts 16 dp
// apart: the 64 dp round icon drawn plain (shared element "site_image"), the short-name field
// (shared element "site_shortname"; its keyboard action moves to the address field) and the
// address field (its keyboard action is `done`). The row keeps both values; every edit comes
// out of `titleValueChange` and `urlValueChange`. Showing the form moves no focus.
//   EditModeContent { width: 240; icon: item.icon; titleValue: row.titleValue; urlValue: row.urlValue
//       onTitleValueChange: (v) => row.titleValue = v; onUrlValueChange: (v) => row.urlValue = v
//       onDone: row.done(); sharedScope: shared }
Item {
    id: root

    required property var icon
    required property textFieldValue titleValue
    required property textFieldValue urlValue
    property var sharedScope: null
    readonly property Item titleField: titleField
    readonly property Item urlField: urlField

    signal titleValueChange(textFieldValue value)
    signal urlValueChange(textFieldValue value)
    signal done()

    implicitWidth: 64
    implicitHeight: urlField.y + urlField.height + 20

    SharedElement {
        key: "site_image"
        sharedScope: root.sharedScope
        x: 0
        y: 12
        width: 64
        height: 64

        SiteIcon {
            anchors.fill: parent
            icon: root.icon
        }
    }
    SharedElement {
        id: title
        key: "site_shortname"
        sharedScope: root.sharedScope
        x: 0
        y: 12 + 64 + 16
        width: root.width
        height: titleField.implicitHeight

        AppBasicTextField {
            id: titleField
            objectName: "titleField"
            width: parent.width
            value: root.titleValue
            hint: AppTexts.resource("websites_shortname", [], AppTexts.revision)
            imeAction: AppBasicTextField.Next
            onValueChange: (v) => root.titleValueChange(v)
            onImeActionPerformed: urlField.requestFocus()
        }
    }
    AppBasicTextField {
        id: urlField
        objectName: "urlField"
        y: title.y + title.height + 16
        width: root.width
        value: root.urlValue
        hint: AppTexts.resource("websites_url", [], AppTexts.revision)
        imeAction: AppBasicTextField.Done
        onValueChange: (v) => root.urlValueChange(v)
        onImeActionPerformed: root.done()
    }
}
