#pragma once

#include "common/core/text/TextData.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/AppColors.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::common::auth {

// An icon at the end of an input field, with an optional click action. In QML: `icon.image`,
// `icon.clickable`, `icon.click()`.
class TrailingIcon {
    Q_GADGET
    QML_VALUE_TYPE(trailingIcon)
    Q_PROPERTY(QVariant image READ imageVariant CONSTANT)
    Q_PROPERTY(bool clickable READ clickable CONSTANT)

public:
    TrailingIcon() = default;
    TrailingIcon(images::ImageData trailingIcon, std::optional<presentation::Callback> onTrailingClick)
        : trailingIcon(std::move(trailingIcon)), onTrailingClick(std::move(onTrailingClick))
    {
    }

    images::ImageData trailingIcon;
    std::optional<presentation::Callback> onTrailingClick;

    [[nodiscard]] QVariant imageVariant() const { return QVariant::fromValue(trailingIcon); }
    [[nodiscard]] bool clickable() const { return onTrailingClick.has_value(); }
    Q_INVOKABLE void click() const
    {
        if (onTrailingClick) {
            (*onTrailingClick)();
        }
    }

    friend bool operator==(const TrailingIcon&, const TrailingIcon&) = default;
};

// "TrailingIcon(trailingIcon=..., onTrailingClick=... or null)".
[[nodiscard]] QString toString(const TrailingIcon& icon);

// One input field of an auth form. Immutable: every operation returns a changed copy. In QML:
// `item.id`, `item.hint`, `item.placeHolder`, `item.error` (TextData or null), `item.typeName`,
// `item.hideable`, `item.textColor`, `item.inputMethodHints`, `item.trailingIcon` (or null).
class AuthInputItem {
    Q_GADGET
    QML_VALUE_TYPE(authInputItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant hint READ hintVariant CONSTANT)
    Q_PROPERTY(QVariant placeHolder READ placeHolderVariant CONSTANT)
    Q_PROPERTY(QVariant error READ errorVariant CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(bool hideable READ hideable CONSTANT)
    Q_PROPERTY(QColor textColor READ textQColor CONSTANT)
    Q_PROPERTY(int inputMethodHints READ inputMethodHints CONSTANT)
    Q_PROPERTY(QVariant trailingIcon READ trailingIconVariant CONSTANT)

public:
    // The kind of a field: how it is typed and drawn.
    enum class Type { Phone, Email, Password, Text, Code };
    // The keyboard a field asks for.
    enum class KeyboardType { Phone, Email, Password, Text, Number };

    AuthInputItem() = default;
    AuthInputItem(QString id, QString text, std::optional<text::TextData> hint,
                  std::optional<text::TextData> placeHolder, std::optional<text::TextData> error, Type type,
                  std::optional<TrailingIcon> trailingIcon = std::nullopt);

    QString id;
    QString text;
    std::optional<text::TextData> hint;
    std::optional<text::TextData> placeHolder;
    std::optional<text::TextData> error;
    Type type = Type::Text;
    std::optional<TrailingIcon> trailingIcon;

    // The text holds a character that is not white space.
    [[nodiscard]] bool isNotBlank() const;
    // No error, not blank, and for a code exactly 5 characters.
    [[nodiscard]] bool isValid() const;
    // The new text, with neither an error nor a trailing icon.
    [[nodiscard]] AuthInputItem newText(const QString& newText) const;
    [[nodiscard]] AuthInputItem clear() const { return newText(QString()); }
    // None: the error and the trailing icon go; an error: its message becomes the error.
    [[nodiscard]] AuthInputItem applyValidationResult(std::optional<utils::AuthFormError> result) const;

    [[nodiscard]] QVariant hintVariant() const;
    [[nodiscard]] QVariant placeHolderVariant() const;
    [[nodiscard]] QVariant errorVariant() const;
    [[nodiscard]] bool hasError() const { return error.has_value(); }
    [[nodiscard]] QString typeName() const;
    [[nodiscard]] bool hideable() const;
    [[nodiscard]] QColor textQColor() const;
    // Qt.ImhDialableCharactersOnly for a phone, Qt.ImhDigitsOnly for a code, ...
    [[nodiscard]] int inputMethodHints() const;
    [[nodiscard]] QVariant trailingIconVariant() const;

    friend bool operator==(const AuthInputItem&, const AuthInputItem&) = default;
};

// The length of a code: a code field is valid at exactly this many characters.
inline constexpr int kCodeLength = 5;
// The digits of a phone number after the country code.
inline constexpr int kPhoneLength = 11;

[[nodiscard]] AuthInputItem::KeyboardType keyboardType(AuthInputItem::Type type);
// text2 for a password, text1 for every other kind.
[[nodiscard]] presentation::Color textColor(AuthInputItem::Type type);
// A password or a code: a secret the field may mask.
[[nodiscard]] bool hideable(AuthInputItem::Type type);
// "Phone", "Email", "Password", "Text", "Code".
[[nodiscard]] QString typeName(AuthInputItem::Type type);

// "AuthInputItem(id=..., text=..., hint=..., placeHolder=..., error=..., type=..., trailingIcon=...)";
// the text of a password or a code prints as "***".
[[nodiscard]] QString toString(const AuthInputItem& item);

} // namespace tanvex::common::auth
