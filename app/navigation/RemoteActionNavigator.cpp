/*
 * Maps a remote action text to an effect, a screen configuration or nothing, and opens the
 * configuration when there is one. Both public methods pass a copy of the collaborators to a free
 * coroutine: resolve tests the text from the first rule to the last, and resolveAndOpen awaits it
 * before changing the stack. A null configuration means that there is no screen to open; an
 * effect, if the action has one, was already started inside resolve.
 */
#include "app/navigation/RemoteActionNavigator.h"

#include "app/navigation/Push.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"

#include <QRegularExpression>

namespace tanvex::app::navigation {

namespace {

using common::coroutines::Task;
using Configs = std::vector<ScreenConfig>;

// The text between "<name>(" and the final ")" when the whole action has that shape.
std::optional<QString> argumentOf(const QRegularExpression& pattern, const QString& action)
{
    const QRegularExpressionMatch match = pattern.match(action);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

const QRegularExpression& supportPattern()
{
    // Built on the first call and kept for later ones. The group takes one or more characters
    // other than ")", so "support()" and "support(a)b" do not match.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(support\(([^)]+)\))")));
    return pattern;
}

const QRegularExpression& webPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(R"(web\(([^)]+)\))")));
    return pattern;
}

// The parameters are taken by value because they live in the coroutine's frame: the work does not
// depend on the RemoteActionNavigator still existing after a suspension.
Task<ScreenConfig> resolve(RemoteActionNavigator::Collaborators c, QString action)
{
    if (action == u"connect") {
        if (co_await c.permissionManager->requestSystemExtensionPermission()) {
            c.vpnManager->connect();
        } else {
            c.navigator->showPopUp(SystemExtensionNotGrantedArgs::instance());
        }
        co_return nullptr;
    }
    if (action == u"account") {
        co_return co_await c.mainArgsProvider->get(common::presentation::AnyValue(std::int32_t(1)));
    }
    if (action == u"sign_in") {
        co_return std::make_shared<const SignInArgs>();
    }
    if (action == u"sign_up") {
        co_return co_await c.signUpArgsProvider->get();
    }
    if (action == u"share") {
        const common::account::AccountModelPtr forCode = co_await c.accountRepository->account()->get();
        // A missing account and an account without a code both end as an empty string.
        const QString inviteCode = forCode ? forCode->inviteCode.value_or(QString()) : QString();
        const common::account::AccountModelPtr forOffer = co_await c.accountRepository->account()->get();
        // The affiliate offer follows the account's own share configuration.
        const bool affiliateAvailable = forOffer && ShareArgs(*forOffer).affiliateAvailable;
        co_return std::make_shared<const ShareArgs>(inviteCode, affiliateAvailable);
    }
    // A prefix test, so "support_chat" opens support too; the texts with a parenthesis are left to
    // the next rule.
    if (action.startsWith(u"support") && !action.startsWith(u"support(")) {
        co_await c.supportNavigator->navigateToSupport(std::nullopt);
        co_return nullptr;
    }
    if (action.startsWith(u"support(")) {
        if (const std::optional<QString> inner = argumentOf(supportPattern(), action)) {
            // For "support(a, b)" the captured text is "a, b"; it splits into "a" and " b", and
            // the tags become "a", "b" and "". Empty pieces are kept, so "support(a,,b)" has an
            // empty tag in the middle as well.
            QStringList tags;
            for (const QString& piece : inner->split(u',')) {
                tags.append(piece.trimmed());
            }
            tags.append(QString());
            co_await c.supportNavigator->createAndOpenNewTicket(tags, std::nullopt);
        }
        co_return nullptr;
    }
    if (action.startsWith(u"web(")) {
        // Without a match, as for "web()", nothing is opened and the action still ends with no
        // screen.
        if (const std::optional<QString> address = argumentOf(webPattern(), action)) {
            c.browser->openUrl(*address);
        }
        co_return nullptr;
    }
    co_return nullptr;
}

Task<void> resolveAndOpen(RemoteActionNavigator::Collaborators c, QString action)
{
    ScreenConfig config = co_await resolve(c, std::move(action));
    if (!config) {
        co_return;
    }
    // Only the top is compared; an equal entry lower down leaves first, as the stack never holds
    // two equal configurations.
    const auto toTop = pushTransformer(config);
    c.navigator->navigate(
        [config, toTop](const Configs& stack) {
            // The check runs inside the transformer, on the stack it is given, not on one read
            // before the change. With B to open, [A, B] stays as it is, while [B, A] becomes [A,
            // B].
            if (!stack.empty() && common::navigation::sameConfig(stack.back(), config)) {
                return stack;
            }
            return toTop(stack);
        },
        {});
}

} // namespace

RemoteActionNavigator::RemoteActionNavigator(Collaborators collaborators) : m_c(std::move(collaborators))
{
}

Task<ScreenConfig> RemoteActionNavigator::resolveArgs(QString action)
{
    return resolve(m_c, std::move(action));
}

Task<void> RemoteActionNavigator::navigate(QString action)
{
    return resolveAndOpen(m_c, std::move(action));
}

} // namespace tanvex::app::navigation
