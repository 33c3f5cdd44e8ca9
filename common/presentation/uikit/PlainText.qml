import QtQuick

// A text drawn exactly as it is given: never read as markup. Every text of the program is drawn
// with it, texts of the remote configuration and of the service among them (a "<img src=…>" in
// one would otherwise be fetched, a "<font>" would restyle it). Styled text is drawn only where
// the program builds it and escapes what it inserts (StyledText::toHtml), by a Text that says
// `textFormat: Text.RichText`.
//   PlainText { text: vm.state.title; color: AppColors.text1 }
Text {
    textFormat: Text.PlainText
}
