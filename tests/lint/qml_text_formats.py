#!/usr/bin/env python3
"""Texts are drawn as plain text: every text element of the program's QML is a PlainText
(common/presentation/uikit/PlainText.qml), except the few that draw rich text the program built
through one of its escaping builders (StyledText::toHtml behind them). Nothing reads a text as
markup by guessing (AutoText) or as StyledText or Markdown.

    qml_text_formats.py FILE...     prints each fault with its place; exit status 1 on any
"""

import re
import sys

# The QML functions that build rich text with every inserted text escaped.
ESCAPING_BUILDERS = (
    "AppTexts.withAccents(",
    "AppTexts.emphasised(",
    "AppTexts.stepCount(",
    "AccentGeometry.accentedHtml(",
    "ShareInstructionsTexts.bodyHtml(",
)
GUESSING_FORMATS = re.compile(r"\b(Text|TextEdit)\.(AutoText|StyledText|MarkdownText)\b|\bTextEdit\.RichText\b")
TEXT_ELEMENT = re.compile(r"^\s*Text\s*\{")
THE_WIDGET = "common/presentation/uikit/PlainText.qml"


def code(line):
    """The line without a trailing // comment (strings in QML here hold no "//" before one)."""
    at = line.find("//")
    return line if at < 0 else line[:at]


def element_body(lines, start):
    depth = 0
    body = []
    for line in lines[start:]:
        text = code(line)
        depth += text.count("{") - text.count("}")
        body.append(text)
        if depth <= 0:
            break
    return "\n".join(body)


def faults(path, lines):
    for number, line in enumerate(lines, 1):
        if GUESSING_FORMATS.search(code(line)):
            yield number, "a text format that reads markup: use PlainText (or rich text from an escaping builder)"
    if path.endswith(THE_WIDGET):
        return
    for index, line in enumerate(lines):
        if not TEXT_ELEMENT.match(code(line)):
            continue
        body = element_body(lines, index)
        if "textFormat: Text.RichText" not in body:
            yield index + 1, "a Text that may read its text as markup: draw it with PlainText"
        elif not any(builder in body for builder in ESCAPING_BUILDERS):
            yield index + 1, "rich text not built by an escaping builder (%s)" % ", ".join(ESCAPING_BUILDERS)


def main(paths):
    found = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, message in faults(path, lines):
            print("%s:%d: %s" % (path, number, message))
            found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
