#pragma once

#include "common/core/text/TextData.h"
#include "common/features/account/AuthMethod.h"
#include "common/features/account/AuthMode.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace tanvex::common::auth {

// What the user does on an auth form.
struct AuthRequest { // the primary button: validate the form and send its request
    bool operator==(const AuthRequest&) const = default;
};
struct SelectTab { // a login tab was chosen
    account::AuthMethod method = account::AuthMethod::Phone;
    bool operator==(const SelectTab&) const = default;
};
struct ChangeAuthMode { // a mode link or the secondary button asks for another form
    account::AuthMode mode = account::AuthMode::SignIn;
    bool operator==(const ChangeAuthMode&) const = default;
};
struct Close { // leave the form
    bool operator==(const Close&) const = default;
};
struct FocusChanged { // the input focus moved: the whole form is validated
    bool operator==(const FocusChanged&) const = default;
};

using AuthAction = std::variant<AuthRequest, SelectTab, ChangeAuthMode, Close, FocusChanged>;

// "AuthRequest", "Close", "FocusChanged", "SelectTab(method=Phone)", "ChangeAuthMode(mode=SignUp)".
[[nodiscard]] QString toString(const AuthAction& action);

// What a form's view model tells its screen once.
struct HideKeyboard { // drop the input focus and hide the keyboard
    bool operator==(const HideKeyboard&) const = default;
};
struct ApiFailure { // a request failed; `message` is the text of the failure
    text::TextData message;
    bool operator==(const ApiFailure&) const = default;
};

using AuthEvent = std::variant<HideKeyboard, ApiFailure>;

// "HideKeyboard", "ApiFailure(message=...)".
[[nodiscard]] QString toString(const AuthEvent& event);

// An AuthEvent as the screen's event collector receives it. In QML: `event.hideKeyboard`,
// `event.message` (a TextData for Strings.text, or null).
class AuthEventValue {
    Q_GADGET
    QML_VALUE_TYPE(authEvent)
    Q_PROPERTY(bool hideKeyboard READ hideKeyboard CONSTANT)
    Q_PROPERTY(QVariant message READ message CONSTANT)

public:
    AuthEventValue() = default;
    explicit AuthEventValue(AuthEvent event) : m_event(std::move(event)) {}

    [[nodiscard]] const AuthEvent& event() const { return m_event; }
    [[nodiscard]] bool hideKeyboard() const { return std::holds_alternative<HideKeyboard>(m_event); }
    [[nodiscard]] QVariant message() const;

    friend bool operator==(const AuthEventValue&, const AuthEventValue&) = default;

private:
    AuthEvent m_event;
};

// "Phone", "Email".
[[nodiscard]] QString methodName(account::AuthMethod method);
// "SignIn", "SignUp", ... (the entry's name).
[[nodiscard]] QString modeName(account::AuthMode mode);

} // namespace tanvex::common::auth
