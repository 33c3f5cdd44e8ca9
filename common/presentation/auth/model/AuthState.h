#pragma once

#include "common/core/text/TextData.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/features/account/AuthMethod.h"
#include "common/features/account/AuthMode.h"
#include "common/presentation/auth/model/AuthAction.h"
#include "common/presentation/auth/model/AuthInputItem.h"
#include "common/presentation/tabs/TabInfo.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

namespace tanvex::common::auth {

// The position of a multi-step form ("2 / 3"). In QML: `step.current`, `step.total`.
class StepInfo {
    Q_GADGET
    QML_VALUE_TYPE(stepInfo)
    Q_PROPERTY(int current MEMBER current CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)

public:
    StepInfo() = default;
    StepInfo(qint32 current, qint32 total) : current(current), total(total) {}

    qint32 current = 0;
    qint32 total = 0;

    friend bool operator==(const StepInfo&, const StepInfo&) = default;
};

// A link under a form that leads to another form. In QML: `option.text` (a TextData).
class ModeOption {
    Q_GADGET
    QML_VALUE_TYPE(modeOption)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)

public:
    ModeOption() = default;
    ModeOption(text::TextData text, account::AuthMode mode) : text(std::move(text)), mode(mode) {}

    text::TextData text;
    account::AuthMode mode = account::AuthMode::SignIn;

    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }

    friend bool operator==(const ModeOption&, const ModeOption&) = default;
};

// The input items of a form by field id, in display order.
using ItemsMap = QList<std::pair<QString, AuthInputItem>>;

// One auth form: its mode, login kind, toolbar, items, tabs, links and buttons. Immutable; the
// derived values are computed when it is made, and every operation returns a new state.
//
// In QML: `state.toolbar`, `state.methodIsEmail`, `state.tabOptions` (TabInfo values),
// `state.items` (the visible AuthInputItems), `state.modeOptions`, `state.title`,
// `state.description`, `state.primaryButtonText` (TextData or null), `state.primaryButtonEnabled`,
// `state.secondaryButtonText`, `state.hasSecondaryButtonAction`, `state.stepInfo` (or null).
class AuthState {
    Q_GADGET
    QML_VALUE_TYPE(authState)
    Q_PROPERTY(QVariant toolbar READ toolbarVariant CONSTANT)
    Q_PROPERTY(QString modeName READ modeNameText CONSTANT)
    Q_PROPERTY(QString methodName READ methodNameText CONSTANT)
    Q_PROPERTY(bool methodIsEmail READ methodIsEmail CONSTANT)
    Q_PROPERTY(QVariantList tabOptions READ tabOptionsVariant CONSTANT)
    Q_PROPERTY(QVariantList items READ itemsVariant CONSTANT)
    Q_PROPERTY(QStringList itemIds READ itemIds CONSTANT)
    Q_PROPERTY(QVariantList modeOptions READ modeOptionsVariant CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)
    Q_PROPERTY(QVariant primaryButtonText READ primaryButtonTextVariant CONSTANT)
    Q_PROPERTY(bool primaryButtonEnabled READ primaryButtonEnabled CONSTANT)
    Q_PROPERTY(QVariant secondaryButtonText READ secondaryButtonTextVariant CONSTANT)
    Q_PROPERTY(bool hasSecondaryButtonAction READ hasSecondaryButtonAction CONSTANT)
    Q_PROPERTY(QVariant stepInfo READ stepInfoVariant CONSTANT)

public:
    AuthState();
    AuthState(account::AuthMode mode, account::AuthMethod method, presentation::ToolbarState toolbar, ItemsMap itemsMap,
              QList<ModeOption> modeOptions = {}, QList<presentation::TabInfo> tabOptions = {},
              std::optional<text::TextData> secondaryButtonText = std::nullopt,
              std::optional<AuthAction> secondaryButtonModeAction = std::nullopt, QString pendingLogin = QString());

    // --- fields ---
    [[nodiscard]] account::AuthMode mode() const { return m_mode; }
    [[nodiscard]] account::AuthMethod method() const { return m_method; }
    [[nodiscard]] const presentation::ToolbarState& toolbar() const { return m_toolbar; }
    [[nodiscard]] const ItemsMap& itemsMap() const { return m_itemsMap; }
    [[nodiscard]] const QList<ModeOption>& modeOptions() const { return m_modeOptions; }
    [[nodiscard]] const QList<presentation::TabInfo>& tabOptions() const { return m_tabOptions; }
    [[nodiscard]] const std::optional<text::TextData>& secondaryButtonText() const { return m_secondaryButtonText; }
    [[nodiscard]] const std::optional<AuthAction>& secondaryButtonModeAction() const
    {
        return m_secondaryButtonModeAction;
    }
    [[nodiscard]] const QString& pendingLogin() const { return m_pendingLogin; }

    // --- derived ---
    // The visible items (the login field of the other method is left out), in map order.
    [[nodiscard]] const QList<AuthInputItem>& items() const { return m_items; }
    // Every key of itemsMap, hidden ones included.
    [[nodiscard]] const QStringList& ids() const { return m_ids; }
    // Field id to text for the visible items; "Phone" and "Email" trimmed of U+0020 only.
    [[nodiscard]] const utils::FormFields& texts() const { return m_texts; }
    [[nodiscard]] const text::TextData& primaryButtonText() const { return m_primaryButtonText; }
    [[nodiscard]] const std::optional<StepInfo>& stepInfo() const { return m_stepInfo; }
    [[nodiscard]] std::optional<text::TextData> title() const;
    [[nodiscard]] std::optional<text::TextData> description() const;
    // Every visible item is valid (true without visible items).
    [[nodiscard]] bool primaryButtonEnabled() const;

    // The login fields' texts trimmed of spaces, and the other texts as typed. Reading a value
    // whose item the form does not hold throws std::logic_error.
    [[nodiscard]] QString email() const;
    [[nodiscard]] QString phone() const;
    // "86" followed by phone().
    [[nodiscard]] QString phoneWithCountryCode() const;
    // email() for the Email method, else phoneWithCountryCode().
    [[nodiscard]] QString login() const;
    [[nodiscard]] QString password() const;
    [[nodiscard]] QString oldPassword() const;
    [[nodiscard]] QString confirmPassword() const;
    [[nodiscard]] QString confirmCode() const;

    // The item is the login field of the method not in use.
    [[nodiscard]] bool shouldBeOmitted(const AuthInputItem& item) const;

    // --- operations ---
    // The tab of `method` selected, every item cleared (text and error).
    [[nodiscard]] AuthState selectTab(account::AuthMethod method) const;
    // The item `id` gets `text` (and loses its error); a new password also clears the error of
    // its confirmation. An unknown id changes nothing.
    [[nodiscard]] AuthState changeText(const QString& id, const QString& text) const;
    // Every item, hidden ones included, takes the error of its id, or loses its error.
    [[nodiscard]] AuthState applyValidationResult(const utils::FormErrors& errors) const;

    // --- QML ---
    [[nodiscard]] QVariant toolbarVariant() const { return QVariant::fromValue(m_toolbar); }
    [[nodiscard]] QString modeNameText() const { return modeName(m_mode); }
    [[nodiscard]] QString methodNameText() const { return auth::methodName(m_method); }
    [[nodiscard]] bool methodIsEmail() const { return m_method == account::AuthMethod::Email; }
    [[nodiscard]] QVariantList tabOptionsVariant() const;
    [[nodiscard]] QVariantList itemsVariant() const;
    [[nodiscard]] QStringList itemIds() const;
    [[nodiscard]] QVariantList modeOptionsVariant() const;
    [[nodiscard]] QVariant titleVariant() const;
    [[nodiscard]] QVariant descriptionVariant() const;
    [[nodiscard]] QVariant primaryButtonTextVariant() const { return QVariant::fromValue(m_primaryButtonText); }
    [[nodiscard]] QVariant secondaryButtonTextVariant() const;
    [[nodiscard]] bool hasSecondaryButtonAction() const { return m_secondaryButtonModeAction.has_value(); }
    [[nodiscard]] QVariant stepInfoVariant() const;

    // Equal when every field is (the derived values follow from the fields).
    friend bool operator==(const AuthState& a, const AuthState& b)
    {
        return a.m_mode == b.m_mode && a.m_method == b.m_method && a.m_toolbar == b.m_toolbar &&
               a.m_itemsMap == b.m_itemsMap && a.m_modeOptions == b.m_modeOptions && a.m_tabOptions == b.m_tabOptions &&
               a.m_secondaryButtonText == b.m_secondaryButtonText &&
               a.m_secondaryButtonModeAction == b.m_secondaryButtonModeAction && a.m_pendingLogin == b.m_pendingLogin;
    }

private:
    [[nodiscard]] const AuthInputItem& required(const QString& id) const;

    account::AuthMode m_mode = account::AuthMode::SignIn;
    account::AuthMethod m_method = account::AuthMethod::Email;
    presentation::ToolbarState m_toolbar;
    ItemsMap m_itemsMap;
    QList<ModeOption> m_modeOptions;
    QList<presentation::TabInfo> m_tabOptions;
    std::optional<text::TextData> m_secondaryButtonText;
    std::optional<AuthAction> m_secondaryButtonModeAction;
    QString m_pendingLogin;

    QList<AuthInputItem> m_items;
    QStringList m_ids;
    utils::FormFields m_texts;
    text::TextData m_primaryButtonText;
    std::optional<StepInfo> m_stepInfo;
};

// The text without leading and trailing U+0020 (and no other character).
[[nodiscard]] QString trimSpaces(const QString& text);
// The key of the primary button of `mode` ("action_sign_in", ...).
[[nodiscard]] QString primaryButtonKey(account::AuthMode mode);

// "StepInfo(current=2, total=3)", "ModeOption(text=..., mode=Restore)".
[[nodiscard]] QString toString(const StepInfo& step);
[[nodiscard]] QString toString(const ModeOption& option);
// "AuthState(mode=..., method=..., toolbar=..., itemsMap={Phone=AuthInputItem(...), ...},
// modeOptions=[...], tabOptions=[...], secondaryButtonText=..., secondaryButtonModeAction=...,
// pendingLogin=...)"; secrets print as "***".
[[nodiscard]] QString toString(const AuthState& state);

} // namespace tanvex::common::auth
