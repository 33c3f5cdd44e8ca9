#include "app/ui/auth/AuthInputFilter.h"

#include <algorithm>

namespace tanvex::app::ui::auth {

using Type = common::auth::AuthInputItem::Type;

namespace {

// The decimal digits of `text`, at most `limit` of them (counted as characters, so a digit
// outside the basic plane counts once).
QString decimalDigits(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (QChar::category(code) == QChar::Number_DecimalDigit) {
            out += text.mid(i, units);
        }
        i += units - 1;
    }
    return out;
}

QString firstCharacters(const QString& text, int count)
{
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    }
    return text.left(end);
}

Type typeOf(const QString& name)
{
    if (name == u"Phone") {
        return Type::Phone;
    }
    if (name == u"Code") {
        return Type::Code;
    }
    if (name == u"Email") {
        return Type::Email;
    }
    if (name == u"Password") {
        return Type::Password;
    }
    return Type::Text;
}

} // namespace

FilteredEdit filterEdit(Type type, const QString& text, int selectionStart, int selectionEnd)
{
    QString filtered;
    if (type == Type::Code) {
        filtered = firstCharacters(decimalDigits(text), common::auth::kCodeLength);
    } else if (type == Type::Phone) {
        filtered = decimalDigits(text);
        if (filtered.startsWith(QStringLiteral("86"))) {
            filtered.remove(0, 2);
        }
        filtered = firstCharacters(filtered, common::auth::kPhoneLength);
    } else {
        return FilteredEdit{text, selectionStart, selectionEnd};
    }
    const int length = static_cast<int>(filtered.size());
    return FilteredEdit{filtered, std::clamp(selectionStart, 0, length), std::clamp(selectionEnd, 0, length)};
}

void AuthInputFilterQml::apply(common::auth::EditableTextValue* value, const QString& typeName, const QString& text,
                               int selectionStart, int selectionEnd)
{
    if (!value) {
        return;
    }
    const FilteredEdit edit = filterEdit(typeOf(typeName), text, selectionStart, selectionEnd);
    value->setValue(edit.text, edit.selectionStart, edit.selectionEnd);
}

} // namespace tanvex::app::ui::auth
