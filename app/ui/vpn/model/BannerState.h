#pragma once

#include "app/ui/vpn/model/MainAction.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/Color.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <variant>

namespace tanvex::app::ui::vpn {

// The remote banner of the connect screen: what it shows and the action the screen sends when it
// is pressed (a RemoteBannerAction from the view model).
struct BannerState {
    // A picture, or a text with a button label, an accent colour ("#AARRGGBB") and an optional
    // layered frame. Every element is required in the serial form.
    class BannerInfo {
    public:
        struct Image {
            common::images::ImageData image;
            bool operator==(const Image&) const = default;
        };
        struct Info {
            common::text::TextData text;
            common::text::TextData button;
            QString color;
            bool useBorders = false;
            TANVEX_RECORD_FIELDS(text, button, color, useBorders)
            bool operator==(const Info&) const = default;
        };
        using Kind = std::variant<Image, Info>;

        BannerInfo(Image v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)
        BannerInfo(Info v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)

        [[nodiscard]] const Kind& kind() const { return m_kind; }
        template <class K>
        [[nodiscard]] const K* as() const
        {
            return std::get_if<K>(&m_kind);
        }

        bool operator==(const BannerInfo&) const = default;
        [[nodiscard]] std::int32_t hashCode() const;
        // "Image(image=...)" or "Info(text=..., button=..., color=..., useBorders=...)".
        [[nodiscard]] QString toString() const;

    private:
        Kind m_kind;
    };

    BannerInfo banner;
    MainAction action;

    TANVEX_RECORD_FIELDS(banner, action)
    bool operator==(const BannerState& other) const { return fields() == other.fields(); }
    [[nodiscard]] std::int32_t hashCode() const;
    // "BannerState(banner=..., action=...)".
    [[nodiscard]] QString toString() const;
};

// The accent of an info banner's colour text: every "#" removed, the rest read as a hexadecimal
// number whose low 32 bits are the ARGB (six digits give a transparent colour: no alpha is
// added). None when the rest is not a hexadecimal number.
[[nodiscard]] std::optional<common::presentation::Color> infoBannerAccent(const QString& color);

// A banner as the screen draws it: a picture, or a text with a button in its accent colour (the
// theme's accent1 when the colour text cannot be read).
class BannerUi {
    Q_GADGET
    QML_VALUE_TYPE(bannerUi)
    Q_PROPERTY(bool isImage READ isImage CONSTANT)
    Q_PROPERTY(QVariant image READ image CONSTANT)
    Q_PROPERTY(QVariant text READ text CONSTANT)
    Q_PROPERTY(QVariant button READ button CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(bool useBorders READ useBorders CONSTANT)

public:
    BannerUi() = default;
    explicit BannerUi(const BannerState::BannerInfo& info);

    [[nodiscard]] bool isImage() const { return m_isImage; }
    [[nodiscard]] QVariant image() const { return m_image; }
    [[nodiscard]] QVariant text() const { return m_text; }
    [[nodiscard]] QVariant button() const { return m_button; }
    [[nodiscard]] QColor accent() const { return m_accent; }
    [[nodiscard]] bool useBorders() const { return m_useBorders; }

private:
    bool m_isImage = false;
    QVariant m_image;
    QVariant m_text;
    QVariant m_button;
    QColor m_accent;
    bool m_useBorders = false;
};

TANVEX_JSON_SERIAL_RECORD(BannerState::BannerInfo::Image, "com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image",
                          TANVEX_JSON_REQUIRED(image, "image"))
TANVEX_JSON_SERIAL_RECORD(BannerState::BannerInfo::Info, "com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Info",
                          TANVEX_JSON_REQUIRED(text, "text"), TANVEX_JSON_REQUIRED(button, "button"),
                          TANVEX_JSON_REQUIRED(color, "color"), TANVEX_JSON_REQUIRED(useBorders, "useBorders"))
TANVEX_JSON_NAMED_FAMILY(BannerState::BannerInfo::Kind, "com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo",
                         (BannerState::BannerInfo::Image, "com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image"),
                         (BannerState::BannerInfo::Info, "com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Info"))

// The image banner of a remote banner entry for `locale`: its `data` read as a map from language
// code to address (the language, else "en"); when that fails, `data` itself without the double
// quotes around it. Never fails.
[[nodiscard]] BannerState::BannerInfo::Image toImageBanner(const common::remote_config::BannerModel& banner,
                                                           const QString& locale);

} // namespace tanvex::app::ui::vpn

template <>
struct tanvex::common::json::JsonCodec<tanvex::app::ui::vpn::BannerState::BannerInfo> {
    using BannerInfo = tanvex::app::ui::vpn::BannerState::BannerInfo;
    static JsonValue encode(const BannerInfo& info) { return JsonCodec<BannerInfo::Kind>::encode(info.kind()); }
    static BannerInfo decode(const JsonValue& value)
    {
        return std::visit([](auto&& kind) { return BannerInfo(std::move(kind)); },
                          JsonCodec<BannerInfo::Kind>::decode(value));
    }
};
