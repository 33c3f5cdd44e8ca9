#include "common/presentation/auth/model/AuthInputItem.h"

#include <algorithm>

namespace tanvex::common::auth {

namespace {

QString optionalText(const std::optional<text::TextData>& value)
{
    return value ? text::toString(*value) : QStringLiteral("null");
}

QVariant optionalVariant(const std::optional<text::TextData>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Code points, so that a digit outside the basic plane counts once.
qsizetype characterCount(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        ++n;
    }
    return n;
}

} // namespace

QString toString(const TrailingIcon& icon)
{
    return QStringLiteral("TrailingIcon(trailingIcon=") + images::describe(icon.trailingIcon) +
           QStringLiteral(", onTrailingClick=") +
           (icon.onTrailingClick ? QStringLiteral("Function0@") + QString::number(icon.onTrailingClick->hash(), 16)
                                 : QStringLiteral("null")) +
           u')';
}

AuthInputItem::AuthInputItem(QString id, QString text, std::optional<text::TextData> hint,
                             std::optional<text::TextData> placeHolder, std::optional<text::TextData> error, Type type,
                             std::optional<TrailingIcon> trailingIcon)
    : id(std::move(id)),
      text(std::move(text)),
      hint(std::move(hint)),
      placeHolder(std::move(placeHolder)),
      error(std::move(error)),
      type(type),
      trailingIcon(std::move(trailingIcon))
{
}

bool AuthInputItem::isNotBlank() const
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

bool AuthInputItem::isValid() const
{
    if (error || !isNotBlank()) {
        return false;
    }
    return type != Type::Code || characterCount(text) == kCodeLength;
}

AuthInputItem AuthInputItem::newText(const QString& newText) const
{
    return AuthInputItem(id, newText, hint, placeHolder, std::nullopt, type, std::nullopt);
}

AuthInputItem AuthInputItem::applyValidationResult(std::optional<utils::AuthFormError> result) const
{
    AuthInputItem copy = *this;
    if (!result) {
        copy.error.reset();
        copy.trailingIcon.reset();
    } else {
        copy.error = utils::message(*result);
    }
    return copy;
}

QVariant AuthInputItem::hintVariant() const
{
    return optionalVariant(hint);
}

QVariant AuthInputItem::placeHolderVariant() const
{
    return optionalVariant(placeHolder);
}

QVariant AuthInputItem::errorVariant() const
{
    return optionalVariant(error);
}

QString AuthInputItem::typeName() const
{
    return auth::typeName(type);
}

bool AuthInputItem::hideable() const
{
    return auth::hideable(type);
}

QColor AuthInputItem::textQColor() const
{
    return textColor(type).toQColor();
}

int AuthInputItem::inputMethodHints() const
{
    switch (keyboardType(type)) {
    case KeyboardType::Phone: return Qt::ImhDialableCharactersOnly;
    case KeyboardType::Email: return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::Password:
        return Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText;
    case KeyboardType::Text: return Qt::ImhNone;
    case KeyboardType::Number: return Qt::ImhDigitsOnly;
    }
    return Qt::ImhNone;
}

QVariant AuthInputItem::trailingIconVariant() const
{
    return trailingIcon ? QVariant::fromValue(*trailingIcon) : QVariant();
}

AuthInputItem::KeyboardType keyboardType(AuthInputItem::Type type)
{
    using T = AuthInputItem::Type;
    using K = AuthInputItem::KeyboardType;
    switch (type) {
    case T::Phone: return K::Phone;
    case T::Email: return K::Email;
    case T::Password: return K::Password;
    case T::Text: return K::Text;
    case T::Code: return K::Number;
    }
    return K::Text;
}

presentation::Color textColor(AuthInputItem::Type type)
{
    return type == AuthInputItem::Type::Password ? presentation::AppColors::Default.text2
                                                 : presentation::AppColors::Default.text1;
}

bool hideable(AuthInputItem::Type type)
{
    return type == AuthInputItem::Type::Password || type == AuthInputItem::Type::Code;
}

QString typeName(AuthInputItem::Type type)
{
    using T = AuthInputItem::Type;
    switch (type) {
    case T::Phone: return QStringLiteral("Phone");
    case T::Email: return QStringLiteral("Email");
    case T::Password: return QStringLiteral("Password");
    case T::Text: return QStringLiteral("Text");
    case T::Code: return QStringLiteral("Code");
    }
    return QString();
}

QString toString(const AuthInputItem& item)
{
    const bool secret = hideable(item.type) && !item.text.isEmpty();
    return QStringLiteral("AuthInputItem(id=") + item.id + QStringLiteral(", text=") +
           (secret ? QStringLiteral("***") : item.text) + QStringLiteral(", hint=") + optionalText(item.hint) +
           QStringLiteral(", placeHolder=") + optionalText(item.placeHolder) + QStringLiteral(", error=") +
           optionalText(item.error) + QStringLiteral(", type=") + typeName(item.type) +
           QStringLiteral(", trailingIcon=") +
           (item.trailingIcon ? toString(*item.trailingIcon) : QStringLiteral("null")) + u')';
}

} // namespace tanvex::common::auth
