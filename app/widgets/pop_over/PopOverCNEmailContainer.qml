import QtQuick
import Tanvex.App.Widgets.PopOver

// The sign-in form with its e-mail completion: the children are the form, whose e-mail field
// carries `PopOverScope.popoverAnchor: true`. While `canShowSuggestions` and the typed `email`
// has completions, a list of whole addresses opens under the field (left edges aligned); a tap
// on one asks the form to take it.
//   PopOverCNEmailContainer {
//       anchors.fill: parent
//       email: emailField.text
//       canShowSuggestions: emailField.activeFocus
//       onSuggestionSelected: (address) => { emailField.text = address; emailField.cursorPosition = address.length }
//       AuthUI { ... }
//   }
PopOverContainer {
    id: root

    property string email
    property bool canShowSuggestions: false
    readonly property var suggestions: EmailSuggestions.generate(email)
    signal suggestionSelected(string address)

    popoverVisible: canShowSuggestions && suggestions.length > 0 && email.length > 0
    anchoringAngle: AnchoringAngle.BottomLeft
    popoverContent: Component {
        EmailSuggestionsPanel { }
    }

    // The panel shows the current completions, also while it leaves.
    Binding {
        target: root.popoverItem
        property: "suggestions"
        value: root.suggestions
        when: root.popoverItem !== null
    }
    Connections {
        target: root.popoverItem
        ignoreUnknownSignals: true
        function onSelected(address) { root.suggestionSelected(address) }
    }
}
