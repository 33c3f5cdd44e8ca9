#pragma once

#include "app/ui/servers/model/ServerOptionItem.h"
#include "app/ui/vpn/model/BannerState.h"
#include "app/widgets/bottom_panel/BottomSheetState.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/features/servers/model/ServerModel.h"
#include "common/features/vpn/model/VPNState.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/Color.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <variant>

// A VPN state hashes as its text form ("Idle", "Error(cause=...)"), which follows its equality.
template <>
struct tanvex::common::text::ValueForm<tanvex::common::vpn::VPNState> {
    static std::int32_t hash(const tanvex::common::vpn::VPNState& state) { return textHash(state.toString()); }
};

// A sheet position hashes as its ordinal and prints as its name.
template <>
struct tanvex::common::text::ValueForm<tanvex::app::BottomSheetState::State> {
    static std::int32_t hash(tanvex::app::BottomSheetState::State state) { return static_cast<std::int32_t>(state); }
    static QString text(tanvex::app::BottomSheetState::State state);
};

namespace tanvex::app::ui::vpn {

// The bubble over the connect button (VPNUIState::Bubble): a message, or the server just
// connected.
class VPNUIStateBubble {
    Q_GADGET
    QML_VALUE_TYPE(vpnBubble)
    Q_PROPERTY(bool isMessage READ isMessage CONSTANT)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(bool isError READ isError CONSTANT)
    Q_PROPERTY(QColor color READ qColor CONSTANT)
    Q_PROPERTY(QString countryName READ countryName CONSTANT)
    Q_PROPERTY(QString countryCode READ countryCode CONSTANT)
    Q_PROPERTY(QString city READ city CONSTANT)
    Q_PROPERTY(QString ip READ ip CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)

public:
    // A text bubble.
    struct Message {
        enum class Style { Notification, Error };
        common::text::TextData text = common::text::TextString{};
        Style style = Style::Notification;
        bool operator==(const Message&) const = default;
    };
    // The bubble that names the server just connected.
    struct ConnectedServer {
        common::servers::ServerModel server;
        bool operator==(const ConnectedServer&) const = default;
    };
    using Kind = std::variant<Message, ConnectedServer>;

    VPNUIStateBubble() : m_kind(Message{}) {}
    VPNUIStateBubble(Message v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
    VPNUIStateBubble(ConnectedServer v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&m_kind);
    }

    // FF941300 for an Error message, else bg2.
    [[nodiscard]] common::presentation::Color color() const;

    friend bool operator==(const VPNUIStateBubble&, const VPNUIStateBubble&) = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "Message(text=..., style=Error)" or "ConnectedServer(server=<id>)": a server's text form
    // holds its configuration, which stays out of this one.
    [[nodiscard]] QString toString() const;

    // Changes exactly when the bubble does: two bubbles with equal keys look the same.
    [[nodiscard]] QString key() const;
    [[nodiscard]] bool isMessage() const { return as<Message>() != nullptr; }
    [[nodiscard]] QVariant textVariant() const;
    [[nodiscard]] bool isError() const;
    [[nodiscard]] QColor qColor() const { return color().toQColor(); }
    [[nodiscard]] QString countryName() const;
    [[nodiscard]] QString countryCode() const;
    [[nodiscard]] QString city() const;
    [[nodiscard]] QString ip() const;

private:
    Kind m_kind;
};

// The state of the main connect screen. Equality, hash and text form cover the ten fields
// below; the state art, the button's text and colour follow from `state` (and `disconnecting`)
// and are read through their functions, so every copy has them right.
//
// QML reads it as `vm.state` with the values the screen draws (`buttonText`, `bubble`,
// `banner`, `serverLabel`, ...).
class VPNUIState {
    Q_GADGET
    QML_VALUE_TYPE(vpnUiState)
    Q_PROPERTY(QString locale MEMBER locale CONSTANT)
    Q_PROPERTY(QVariant toolbar READ toolbarVariant CONSTANT)
    Q_PROPERTY(QVariant banner READ bannerVariant CONSTANT)
    Q_PROPERTY(bool hasPromotion READ hasPromotion CONSTANT)
    Q_PROPERTY(QVariant promotionImage READ promotionImageVariant CONSTANT)
    Q_PROPERTY(QVariant promotionText READ promotionTextVariant CONSTANT)
    Q_PROPERTY(QVariant bubble READ bubbleVariant CONSTANT)
    Q_PROPERTY(QString bubbleKey READ bubbleKey CONSTANT)
    Q_PROPERTY(QString stateId READ stateId CONSTANT)
    Q_PROPERTY(bool isIdle READ isIdle CONSTANT)
    Q_PROPERTY(bool isConnecting READ isConnecting CONSTANT)
    Q_PROPERTY(bool disconnecting MEMBER disconnecting CONSTANT)
    Q_PROPERTY(QVariant stateImage READ stateImageVariant CONSTANT)
    Q_PROPERTY(QString stateImageKey READ stateImageKey CONSTANT)
    Q_PROPERTY(QVariant buttonText READ buttonTextVariant CONSTANT)
    Q_PROPERTY(QColor buttonColor READ buttonQColor CONSTANT)
    Q_PROPERTY(QVariant serverLabel READ serverLabelVariant CONSTANT)
    Q_PROPERTY(QString serverIcon READ serverIcon CONSTANT)
    Q_PROPERTY(QString serverCountryCode READ serverCountryCode CONSTANT)
    Q_PROPERTY(tanvex::app::BottomSheetState::State supportState MEMBER supportState CONSTANT)
    Q_PROPERTY(QString login MEMBER login CONSTANT)
    Q_PROPERTY(bool loginShown READ loginShown CONSTANT)

public:
    // The target of the promotion button, with its image and label.
    enum class PromoteConfig { Share, Affiliate };

    using Bubble = VPNUIStateBubble;

    VPNUIState();
    VPNUIState(std::optional<BannerState> bannerState, QString locale, common::presentation::ToolbarState toolbar,
               servers::ServerOptionItem server, common::vpn::VPNState state = common::vpn::VPNState::Idle,
               std::optional<Bubble> bubble = std::nullopt, std::optional<PromoteConfig> promotion = std::nullopt,
               BottomSheetState::State supportState = BottomSheetState::State::Closed, QString login = {});

    std::optional<BannerState> bannerState;
    QString locale;
    common::presentation::ToolbarState toolbar;
    servers::ServerOptionItem server;
    common::vpn::VPNState state;
    std::optional<Bubble> bubble;
    std::optional<PromoteConfig> promotion;
    BottomSheetState::State supportState = BottomSheetState::State::Closed;
    QString login;
    // A disconnect was pressed and is being carried out while the tunnel is still reported up
    // (the helper is asked first, and may not answer).
    bool disconnecting = false;

    // "ic_status_error" for an Error, "ic_status_connected" while connected, else "ic_status_idle".
    [[nodiscard]] common::images::ImageData stateImage() const;
    // "button_status_" + the state's id; "button_status_invalid" ("Disconnecting...") while
    // disconnecting.
    [[nodiscard]] common::text::TextData buttonText() const;
    // bg4 while connecting or disconnecting, else accent1.
    [[nodiscard]] common::presentation::Color buttonColor() const;

    // Copies: an absent server becomes the optimal row, not selected.
    [[nodiscard]] VPNUIState withServer(std::optional<servers::ServerOptionItem> server) const;
    [[nodiscard]] VPNUIState withBubble(Bubble bubble) const;
    [[nodiscard]] VPNUIState withoutBubble() const;
    [[nodiscard]] VPNUIState withSupportState(BottomSheetState::State supportState) const;

    [[nodiscard]] auto fields() const
    {
        return std::tie(bannerState, locale, toolbar, server, state, bubble, promotion, supportState, login,
                        disconnecting);
    }
    [[nodiscard]] static std::span<const QString> fieldNames();
    friend bool operator==(const VPNUIState& a, const VPNUIState& b) { return a.fields() == b.fields(); }
    [[nodiscard]] std::int32_t hashCode() const;
    // "VPNUIState(bannerState=..., locale=en, toolbar=..., server=..., state=Idle, ...)".
    [[nodiscard]] QString toString() const;

    // For QML.
    [[nodiscard]] QVariant toolbarVariant() const;
    [[nodiscard]] QVariant bannerVariant() const;
    [[nodiscard]] bool hasPromotion() const { return promotion.has_value(); }
    [[nodiscard]] QVariant promotionImageVariant() const;
    [[nodiscard]] QVariant promotionTextVariant() const;
    [[nodiscard]] QVariant bubbleVariant() const;
    // Changes exactly when the bubble does ("" without one).
    [[nodiscard]] QString bubbleKey() const;
    [[nodiscard]] QString stateId() const { return state.id(); }
    [[nodiscard]] bool isIdle() const { return state.isIdle(); }
    [[nodiscard]] bool isConnecting() const { return state == common::vpn::VPNState::Connecting; }
    [[nodiscard]] QVariant stateImageVariant() const;
    [[nodiscard]] QString stateImageKey() const;
    [[nodiscard]] QVariant buttonTextVariant() const;
    [[nodiscard]] QColor buttonQColor() const { return buttonColor().toQColor(); }
    // The chip's label: "optimal_server_title" for the optimal row, else the row's title.
    [[nodiscard]] QVariant serverLabelVariant() const;
    // "optimal", "personal" or "flag" (then the flag of serverCountryCode).
    [[nodiscard]] QString serverIcon() const;
    [[nodiscard]] QString serverCountryCode() const;
    // The login is neither empty nor only blanks.
    [[nodiscard]] bool loginShown() const { return !login.trimmed().isEmpty(); }
};

// The image and the label of a promotion target.
[[nodiscard]] common::images::ImageData promoteImage(VPNUIState::PromoteConfig config);
[[nodiscard]] common::text::TextData promoteText(VPNUIState::PromoteConfig config);

TANVEX_JSON_NAMED_ENUM(VPNUIState::PromoteConfig, "com.tanvex.xpl.ui.vpn.model.VPNUIState.PromoteConfig",
                       {Share, "Share"}, {Affiliate, "Affiliate"})
TANVEX_JSON_NAMED_ENUM(VPNUIStateBubble::Message::Style, "com.tanvex.xpl.ui.vpn.model.VPNUIState.Bubble.Message.Style",
                       {Notification, "Notification"}, {Error, "Error"})

} // namespace tanvex::app::ui::vpn
