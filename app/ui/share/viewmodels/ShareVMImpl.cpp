/*
 * Turns share actions into coroutines in the view model's scope and keeps the screen state in step
 * with the stored account. handle() picks the branch for an action; sharing and copying pass
 * checkInviteCode() first, and the two sharing paths get their address from shareLink(), which
 * joins the configured link, the platform and the current code. State changes go through update(),
 * which swaps in a whole new state value. The toolbar talks back through a Responder instead of
 * the view model itself, because a copy of the toolbar can outlive it. The constructor starts the
 * observers and the toolbar set-up, so the collaborators must be in place before its body runs.
 */
#include "app/ui/share/viewmodels/ShareVMImpl.h"

#include "app/navigation/Push.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/logout/model/InfoToolbarAction.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/result/Error.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppUtils.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QUrl>

#include <unicode/uchar.h>

#include <algorithm>
#include <chrono>

namespace tanvex::app::ui::share {

namespace co = common::coroutines;
using co::Task;
using common::presentation::AccentRequest;
using common::presentation::Callback;
using common::presentation::SnackBarInfo;
using common::presentation::ToolbarState;
using common::tracking::UserActionAnalytics;

namespace {

const QString ShareLinkKey = QStringLiteral("share");

// Drops the top screen when the stack holds more than one; a stack of one stays.
Callback popScreen(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // The callback is stored in the toolbar state, and copies of that state may be kept elsewhere.
    // The weak pointer stops such a copy from keeping the navigator alive; a press after the
    // navigator is gone does nothing.
    return Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto n = weak.lock()) {
            n->navigate(
                [](const auto& stack) {
                    // The old stack comes in as const, so the new one is built from a copy: [root,
                    // share] becomes [root]. The size test also keeps pop_back() away from an
                    // empty stack, where it would be undefined.
                    auto out = stack;
                    if (out.size() > 1) {
                        out.pop_back();
                    }
                    return out;
                },
                {});
        }
    });
}

ShareState initialState(const navigation::ShareArgs& args,
                        const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // Passed twice below: as the toolbar's own title and as its last argument, which the tests
    // read back as iosBackTitle.
    const common::text::TextData title = textData(AppString::share_toolbar);
    // Until the set-up puts the live one in, the info button does nothing.
    ToolbarState toolbar(title, navigation::backToolbarAction(popScreen(navigator)),
                         account::infoToolbarAction(nullptr, Callback()), title);
    // The code of the arguments fills the screen until observeReferralCode() delivers its first
    // value and replaces it.
    return ShareState(std::move(toolbar), ShareState::initialTabs(), args.inviteCode);
}

bool isBlank(const QString& text)
{
    // all_of is true for an empty range, so "" counts as blank just as "  " does.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool isUnreserved(char c)
{
    // The ranges are ASCII and do not depend on the locale. A UTF-8 byte from 0x80 up fails all of
    // them, whether char is signed or not, and so ends up percent-encoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

// Works on UTF-8 bytes, not on characters, so one character can give several escapes: "é" is the
// bytes C3 A9 and becomes "%C3%A9".
QString queryComponent(const QString& text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    // A byte writes at most three characters, so this is enough room for the longest result.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreserved(c)) {
            out += QLatin1Char(c);
        } else if (c == ' ') {
            // A plus sign in the text itself takes the branch below and becomes "%2B", so the two
            // stay distinct.
            out += u'+';
        } else {
            // Where char is signed, a byte such as 0xC3 is negative, and shifting it would give an
            // index outside Hex. As unsigned, 0xC3 >> 4 is 12 ("C") and 0xC3 & 0x0F is 3 ("3").
            const auto byte = static_cast<unsigned char>(c);
            out += u'%';
            out += QLatin1Char(Hex[byte >> 4U]);
            out += QLatin1Char(Hex[byte & 0x0FU]);
        }
    }
    return out;
}

// Validates twice: the configured link before anything is added, and the whole URL once the new
// query is in.
std::optional<QString> inviteLink(const QString& link, const QString& platform, const QString& code)
{
    // Strict parsing reports malformed text as invalid, where the tolerant default would try to
    // repair it.
    QUrl url(link, QUrl::StrictMode);
    // Shared with other people and drawn as a QR code: a web page over https, nothing else.
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    // The parameter names are plain ASCII letters and can stand as they are; the values go through
    // the encoder. The code "12 3" ends the text with "inviteCode=12+3".
    const QString added = QStringLiteral("source=") + queryComponent(QStringLiteral("Referral")) +
                          QStringLiteral("&platform=") + queryComponent(platform) + QStringLiteral("&inviteCode=") +
                          queryComponent(code);
    // Taken in encoded form, so an escaped "&" inside the link's own query does not turn into a
    // separator when the text is set again.
    const QString own = url.query(QUrl::FullyEncoded);
    url.setQuery(own.isEmpty() ? added : own + u'&' + added, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded);
}

bool hasDecimalDigit(const QString& code)
{
    // toUcs4() joins surrogate pairs. U+1D7D8, a digit outside the basic plane, arrives as one
    // character; as two UTF-16 units neither half would be a digit.
    for (const char32_t c : code.toUcs4()) {
        if (c >= U'0' && c <= U'9') {
            return true;
        }
        // The category decides, not the look: U+0661 (Arabic-Indic one) counts, while superscript
        // two U+00B2 and the Roman numeral U+2160 belong to other number categories.
        if (c >= 0x80 && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER) {
            return true;
        }
    }
    return false;
}

// The toolbar's view of this view model: the requests and answers go to it while it lives.
class ShareVMImpl::Responder final : public common::presentation::AccentInfoResponder {
public:
    Responder(ShareVMImpl* vm, co::SharedFlow<AccentRequest> requests) : m_vm(vm), m_requests(std::move(requests)) {}

    // Reads the responder's own handle on the flow and never touches m_vm, so it also works after
    // detach().
    [[nodiscard]] co::Flow<AccentRequest> requests() const override { return m_requests.asFlow(); }
    void sendInfo(const common::accent::AccentInfo& info) override
    {
        if (m_vm != nullptr) {
            m_vm->sendInfo(info);
        }
    }
    void detach() { m_vm = nullptr; }

private:
    // A plain pointer, because the view model owns this object and a shared one would form a
    // cycle. It is null after detach(), and answers are then dropped.
    ShareVMImpl* m_vm;
    co::SharedFlow<AccentRequest> m_requests;
};

// The base class is initialised before the members, so the state lambda has copied `navigator` by
// the time it is moved into m_navigator. m_responder takes its flow from m_requests, which must
// therefore stay declared ahead of it.
ShareVMImpl::ShareVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                         std::shared_ptr<const navigation::ShareArgs> args,
                         std::shared_ptr<navigation::TanvexNavigator> navigator,
                         std::shared_ptr<common::account::AccountRepository> accountRepository,
                         std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                         std::shared_ptr<const UserActionAnalytics> analytics,
                         std::shared_ptr<common::utils::AppUtils> appUtils,
                         std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                         std::shared_ptr<common::accent::AccentManager> accentManager,
                         std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                         std::shared_ptr<const common::utils::AppIdentity> identity)
    : ShareVM([args, navigator] { return initialState(*args, navigator); }, std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_accountRepository(std::move(accountRepository)),
      m_configStore(std::move(configStore)),
      m_analytics(std::move(analytics)),
      m_appUtils(std::move(appUtils)),
      m_supportNavigator(std::move(supportNavigator)),
      m_accentManager(std::move(accentManager)),
      m_snackBarManager(std::move(snackBarManager)),
      m_identity(std::move(identity)),
      m_responder(std::make_shared<Responder>(this, m_requests.asSharedFlow()))
{
    m_analytics->invoke(QStringLiteral("screen_launch"), UserActionAnalytics::Group::Main);
    observeReferralCode();
    trailingActionInitialSetup();
    observeAccentActions();
}

ShareVMImpl::~ShareVMImpl()
{
    // The toolbar state shares ownership of the responder. Clearing its back pointer keeps a late
    // answer from calling into a destroyed object.
    m_responder->detach();
}

co::Flow<AccentRequest> ShareVMImpl::requests() const
{
    return m_requests.asFlow();
}

void ShareVMImpl::sendInfo(const common::accent::AccentInfo& info)
{
    showAffiliateInstructions(info);
}

void ShareVMImpl::update(const std::function<ShareState(const ShareState&)>& transform)
{
    // Reads, transforms and stores without a suspension point in between, so a coroutine on the
    // same thread cannot slip a change in that this one would overwrite.
    setStateValue(transform(stateValue()));
}

void ShareVMImpl::sendAction(ShareAction action)
{
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> { co_await handle(action); });
}

Task<void> ShareVMImpl::handle(ShareAction action)
{
    if (std::holds_alternative<ShareAction::ShareQR>(action.value)) {
        if (checkInviteCode()) {
            // Started as a second task, so handle() ends without waiting for the config store.
            viewModelScope().launch([this]() -> Task<void> { co_await handleShareQR(); });
        }
    } else if (std::holds_alternative<ShareAction::ShareNow>(action.value)) {
        if (checkInviteCode()) {
            viewModelScope().launch([this]() -> Task<void> { co_await handleShareNowClick(); });
        }
    } else if (std::holds_alternative<ShareAction::CopyCode>(action.value)) {
        if (checkInviteCode()) {
            m_analytics->invoke(QStringLiteral("copy_text_click"), UserActionAnalytics::Group::Share);
            m_appUtils->copyText(stateValue().code());
            m_snackBarManager->showMessage(SnackBarInfo::success(textData(AppString::copied)));
        }
    } else if (std::holds_alternative<ShareAction::AffiliateSupport>(action.value)) {
        handleAffiliateSupport();
    } else if (const auto* select = std::get_if<ShareAction::SelectTab>(&action.value)) {
        const ShareState::Tab tab = select->tab;
        update([tab](const ShareState& s) { return s.withSelectedTab(tab); });
    } else if (const auto* ready = std::get_if<ShareAction::AffiliateInstructionAccentReady>(&action.value)) {
        showAffiliateInstructions(ready->info);
    }
    co_return;
}

bool ShareVMImpl::checkInviteCode()
{
    // Judges the code in the state at this moment. On false the user has already been told, so
    // callers simply stop.
    if (hasDecimalDigit(stateValue().code())) {
        return true;
    }
    m_snackBarManager->showMessage(SnackBarInfo::error(textData(AppString::share_error_no_invite_code),
                                                       std::chrono::milliseconds(ErrorSnackBarMs)));
    return false;
}

// A missing or blank setting gives no link quietly; a setting that inviteLink() refuses throws
// instead.
Task<std::optional<QString>> ShareVMImpl::shareLink()
{
    const std::optional<QString> configured = co_await m_configStore->appLink(ShareLinkKey);
    if (!configured || isBlank(*configured)) {
        co_return std::nullopt;
    }
    std::optional<QString> link = inviteLink(*configured, m_identity->platformApiKey(), stateValue().code());
    if (!link) {
        // The exception passes through the calling handler and ends that one task; other tasks of
        // the view model go on.
        throw common::ErrorException(
            common::Error(common::ErrorKind::InvalidArgument,
                          QStringLiteral("The configured share link is not an https address")));
    }
    co_return link;
}

Task<void> ShareVMImpl::handleShareNowClick()
{
    // Sent before the link is fetched, so the click is counted even when no link is configured and
    // nothing opens.
    m_analytics->invoke(QStringLiteral("share_now_click"), UserActionAnalytics::Group::Share);
    const std::optional<QString> link = co_await shareLink();
    if (link) {
        m_navigator->showPopUp(std::make_shared<const navigation::ShareInstructionsArgs>(stateValue().code(), *link));
    }
}

Task<void> ShareVMImpl::handleShareQR()
{
    const std::optional<QString> link = co_await shareLink();
    if (link) {
        m_navigator->showPopUp(std::make_shared<const navigation::QRArgs>(*link));
    }
}

void ShareVMImpl::handleAffiliateSupport()
{
    // Captures the navigator and not `this`, so the task itself uses nothing of the view model.
    viewModelScope().launch(
        [support = m_supportNavigator]() -> Task<void> { co_await support->navigateToAffiliateSupport(); });
}

void ShareVMImpl::showAffiliateInstructions(const common::accent::AccentInfo& info)
{
    // Anchor and type are set here; placement and dismissal keep the item's defaults.
    common::accent::AccentMessageItem item;
    item.accentInfo = info;
    item.type = common::accent::AccentMessageItem::Type::AffiliateInstructions;
    m_accentManager->showMessage(std::move(item));
}

void ShareVMImpl::observeReferralCode()
{
    // A null account and an account without a code both map to "", which clears the code of the
    // previous account.
    auto codes = co::map(m_accountRepository->account()->flow(), [](const common::account::AccountModelPtr& account) {
        return account ? account->inviteCode.value_or(QString()) : QString();
    });
    viewModelScope().launch([this, codes = std::move(codes)]() -> Task<void> {
        // The work happens in onEachVM's callback; the empty collect() is there to run the flow.
        co_await common::presentation::onEachVM(codes, [this](const QString& code) {
            update([code](const ShareState& s) { return s.withCode(code); });
        }).collect([](const QString&) {});
    });
}

void ShareVMImpl::trailingActionInitialSetup()
{
    viewModelScope().launch([this]() -> Task<void> {
        auto info = account::infoToolbarAction(m_responder, Callback([this, scope = viewModelScope()] {
                                                   // `this` is used only after the copied scope says it
                                                   // is still active. A button kept in an old toolbar
                                                   // copy therefore does nothing once the view model is
                                                   // gone.
                                                   if (scope.isActive()) {
                                                       onInfoClick();
                                                   }
                                               }));
        update([info = std::move(info)](const ShareState& s) {
            // Only the trailing action changes in the copy; title, back button, tabs and code stay
            // as they are in the current state.
            ToolbarState toolbar = s.toolbar();
            toolbar.trailingAction = info;
            return s.withToolbar(std::move(toolbar));
        });
        co_return;
    });
}

void ShareVMImpl::onInfoClick()
{
    viewModelScope().launch([this]() -> Task<void> {
        // The order matters: an anchor that is collecting gets the request before the event asks
        // the screen. With no collector the emit does not hold the event back.
        co_await m_requests.emit(AccentRequest{});
        emitEvent(ShareEvent::AffiliateInstructionRequest{});
    });
}

void ShareVMImpl::observeAccentActions()
{
    viewModelScope().launch([this]() -> Task<void> {
        co_await common::presentation::onEachVM(m_accentManager->actionFlow().asFlow(),
                                                [this](const common::accent::AccentMessageAction& action) {
                                                    // Other bubble actions are ignored; this one takes
                                                    // the same route as the screen's own
                                                    // AffiliateSupport action.
                                                    if (std::holds_alternative<common::accent::AffiliateSupport>(
                                                            action)) {
                                                        handleAffiliateSupport();
                                                    }
                                                })
            .collect([](const common::accent::AccentMessageAction&) {});
    });
}

} // namespace tanvex::app::ui::share
