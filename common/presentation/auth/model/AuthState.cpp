#include "common/presentation/auth/model/AuthState.h"

#include "common/core/utils/AuthFormsChecker.h"

#include <stdexcept>

namespace tanvex::common::auth {

using account::AuthMethod;
using account::AuthMode;

namespace {

const QString kEmail = utils::EMAIL_ID;
const QString kPhone = utils::PHONE_ID;
const QString kPassword = utils::PASSWORD_ID;
const QString kOldPassword = utils::OLD_PASSWORD_ID;
const QString kConfirmPassword = utils::CONFIRM_PASSWORD_ID;
const QString kCode = utils::CODE_ID;

std::optional<StepInfo> stepOf(AuthMode mode)
{
    switch (mode) {
    case AuthMode::Restore: return StepInfo(1, 3);
    case AuthMode::ConfirmCode: return StepInfo(2, 3);
    case AuthMode::SetNewPassword: return StepInfo(3, 3);
    default: return std::nullopt;
    }
}

QString optionalText(const std::optional<text::TextData>& value)
{
    return value ? text::toString(*value) : QStringLiteral("null");
}

template <class T, class F>
QString listText(const QList<T>& list, F text)
{
    QStringList parts;
    for (const T& v : list) {
        parts.append(text(v));
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

} // namespace

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString primaryButtonKey(AuthMode mode)
{
    switch (mode) {
    case AuthMode::SignIn: return QStringLiteral("action_sign_in");
    case AuthMode::SignUp: return QStringLiteral("action_sign_up");
    case AuthMode::SignUpSampleMail: return QStringLiteral("action_sign_up_sample_mail");
    case AuthMode::Restore: return QStringLiteral("action_get_code");
    case AuthMode::ConfirmCode: return QStringLiteral("action_proceed");
    case AuthMode::SetNewPassword: return QStringLiteral("action_confirm");
    case AuthMode::Change: return QStringLiteral("action_save");
    case AuthMode::ChangePassword: return QStringLiteral("action_save");
    case AuthMode::ChangePasswordSimplified: return QStringLiteral("action_confirm");
    }
    return QString();
}

AuthState::AuthState() : AuthState(AuthMode::SignIn, AuthMethod::Email, presentation::ToolbarState(), {})
{
}

AuthState::AuthState(AuthMode mode, AuthMethod method, presentation::ToolbarState toolbar, ItemsMap itemsMap,
                     QList<ModeOption> modeOptions, QList<presentation::TabInfo> tabOptions,
                     std::optional<text::TextData> secondaryButtonText,
                     std::optional<AuthAction> secondaryButtonModeAction, QString pendingLogin)
    : m_mode(mode),
      m_method(method),
      m_toolbar(std::move(toolbar)),
      m_itemsMap(std::move(itemsMap)),
      m_modeOptions(std::move(modeOptions)),
      m_tabOptions(std::move(tabOptions)),
      m_secondaryButtonText(std::move(secondaryButtonText)),
      m_secondaryButtonModeAction(std::move(secondaryButtonModeAction)),
      m_pendingLogin(std::move(pendingLogin))
{
    for (const auto& [id, item] : m_itemsMap) {
        m_ids.append(id);
        if (shouldBeOmitted(item)) {
            continue;
        }
        m_items.append(item);
        m_texts.append({id, id == kPhone || id == kEmail ? trimSpaces(item.text) : item.text});
    }
    m_primaryButtonText = text::textResource(primaryButtonKey(m_mode));
    m_stepInfo = stepOf(m_mode);
}

bool AuthState::shouldBeOmitted(const AuthInputItem& item) const
{
    return (m_method == AuthMethod::Phone && item.id == kEmail) || (m_method == AuthMethod::Email && item.id == kPhone);
}

std::optional<text::TextData> AuthState::title() const
{
    const QString key =
        QStringLiteral("auth_") + account::id(m_mode) + u'_' + account::id(m_method) + QStringLiteral("_title");
    switch (m_mode) {
    case AuthMode::Restore:
    case AuthMode::SetNewPassword:
    case AuthMode::ChangePasswordSimplified: return text::textResource(key);
    case AuthMode::ConfirmCode:
        // Always the form with an argument, whatever the login's text.
        return text::TextData(text::TextResourceWithStringArgs{key, text::kCommonResolverId, {m_pendingLogin}});
    default: return std::nullopt;
    }
}

std::optional<text::TextData> AuthState::description() const
{
    switch (m_mode) {
    case AuthMode::Restore:
    case AuthMode::ConfirmCode:
    case AuthMode::ChangePasswordSimplified:
        return text::textResource(QStringLiteral("auth_") + account::id(m_mode) + u'_' + account::id(m_method) +
                                  QStringLiteral("_description"));
    default: return std::nullopt;
    }
}

bool AuthState::primaryButtonEnabled() const
{
    return std::all_of(m_items.cbegin(), m_items.cend(), [](const AuthInputItem& item) { return item.isValid(); });
}

const AuthInputItem& AuthState::required(const QString& id) const
{
    for (const auto& [key, item] : m_itemsMap) {
        if (key == id) {
            return item;
        }
    }
    throw std::logic_error("the form has no item " + id.toStdString());
}

QString AuthState::email() const
{
    return trimSpaces(required(kEmail).text);
}

QString AuthState::phone() const
{
    return trimSpaces(required(kPhone).text);
}

QString AuthState::phoneWithCountryCode() const
{
    return QStringLiteral("86") + phone();
}

QString AuthState::login() const
{
    return m_method == AuthMethod::Email ? email() : phoneWithCountryCode();
}

QString AuthState::password() const
{
    return required(kPassword).text;
}

QString AuthState::oldPassword() const
{
    return required(kOldPassword).text;
}

QString AuthState::confirmPassword() const
{
    return required(kConfirmPassword).text;
}

QString AuthState::confirmCode() const
{
    return required(kCode).text;
}

AuthState AuthState::selectTab(AuthMethod method) const
{
    QList<presentation::TabInfo> tabs = m_tabOptions;
    for (presentation::TabInfo& tab : tabs) {
        const auto* type = tab.type.as<AuthMethod>();
        tab.selected = type && *type == method;
    }
    ItemsMap items = m_itemsMap;
    for (auto& entry : items) {
        entry.second = entry.second.clear();
    }
    return AuthState(m_mode, method, m_toolbar, std::move(items), m_modeOptions, std::move(tabs), m_secondaryButtonText,
                     m_secondaryButtonModeAction, m_pendingLogin);
}

AuthState AuthState::changeText(const QString& id, const QString& text) const
{
    ItemsMap items = m_itemsMap;
    for (auto& [key, item] : items) {
        if (key == id) {
            item = item.newText(text);
        } else if (id == kPassword && key == kConfirmPassword) {
            item = item.applyValidationResult(std::nullopt);
        }
    }
    return AuthState(m_mode, m_method, m_toolbar, std::move(items), m_modeOptions, m_tabOptions, m_secondaryButtonText,
                     m_secondaryButtonModeAction, m_pendingLogin);
}

AuthState AuthState::applyValidationResult(const utils::FormErrors& errors) const
{
    ItemsMap items = m_itemsMap;
    for (auto& [key, item] : items) {
        std::optional<utils::AuthFormError> found;
        for (const auto& [errorId, error] : errors) {
            if (errorId == key) {
                found = error;
                break;
            }
        }
        item = item.applyValidationResult(found);
    }
    return AuthState(m_mode, m_method, m_toolbar, std::move(items), m_modeOptions, m_tabOptions, m_secondaryButtonText,
                     m_secondaryButtonModeAction, m_pendingLogin);
}

QVariantList AuthState::tabOptionsVariant() const
{
    QVariantList out;
    for (const auto& tab : m_tabOptions) {
        out.append(QVariant::fromValue(tab));
    }
    return out;
}

QVariantList AuthState::itemsVariant() const
{
    QVariantList out;
    for (const auto& item : m_items) {
        out.append(QVariant::fromValue(item));
    }
    return out;
}

QStringList AuthState::itemIds() const
{
    QStringList out;
    for (const auto& item : m_items) {
        out.append(item.id);
    }
    return out;
}

QVariantList AuthState::modeOptionsVariant() const
{
    QVariantList out;
    for (const auto& option : m_modeOptions) {
        out.append(QVariant::fromValue(option));
    }
    return out;
}

QVariant AuthState::titleVariant() const
{
    const auto t = title();
    return t ? QVariant::fromValue(*t) : QVariant();
}

QVariant AuthState::descriptionVariant() const
{
    const auto d = description();
    return d ? QVariant::fromValue(*d) : QVariant();
}

QVariant AuthState::secondaryButtonTextVariant() const
{
    return m_secondaryButtonText ? QVariant::fromValue(*m_secondaryButtonText) : QVariant();
}

QVariant AuthState::stepInfoVariant() const
{
    return m_stepInfo ? QVariant::fromValue(*m_stepInfo) : QVariant();
}

QString toString(const StepInfo& step)
{
    return QStringLiteral("StepInfo(current=%1, total=%2)").arg(step.current).arg(step.total);
}

QString toString(const ModeOption& option)
{
    return QStringLiteral("ModeOption(text=") + text::toString(option.text) + QStringLiteral(", mode=") +
           modeName(option.mode) + u')';
}

QString toString(const AuthState& state)
{
    QStringList items;
    for (const auto& [id, item] : state.itemsMap()) {
        items.append(id + u'=' + toString(item));
    }
    return QStringLiteral("AuthState(mode=") + modeName(state.mode()) + QStringLiteral(", method=") +
           methodName(state.method()) + QStringLiteral(", toolbar=") + presentation::toString(state.toolbar()) +
           QStringLiteral(", itemsMap={") + items.join(QStringLiteral(", ")) + QStringLiteral("}, modeOptions=") +
           listText(state.modeOptions(), [](const ModeOption& o) { return toString(o); }) +
           QStringLiteral(", tabOptions=") +
           listText(state.tabOptions(), [](const presentation::TabInfo& t) { return presentation::toString(t); }) +
           QStringLiteral(", secondaryButtonText=") + optionalText(state.secondaryButtonText()) +
           QStringLiteral(", secondaryButtonModeAction=") +
           (state.secondaryButtonModeAction() ? toString(*state.secondaryButtonModeAction()) : QStringLiteral("null")) +
           QStringLiteral(", pendingLogin=") + state.pendingLogin() + u')';
}

} // namespace tanvex::common::auth
