/*
 * Hashes and prints the remote banner and prepares it for drawing. A remote entry goes through
 * toImageBanner to become a picture, and BannerUi flattens a BannerInfo into plain values, asking
 * infoBannerAccent for a text banner's colour. Image is tested first throughout; as BannerInfo
 * holds either Image or Info, a failed test means the pointer from as<Info>() can be used
 * unchecked.
 */
#include "app/ui/vpn/model/BannerState.h"

#include "app/images/AppImageData.h"
#include "common/core/utils/TextVariantContainer.h"
#include "common/presentation/theme/AppColors.h"

#include <algorithm>

namespace tanvex::app::ui::vpn {

std::int32_t BannerState::BannerInfo::hashCode() const
{
    if (const auto* image = as<Image>()) {
        return common::images::hashOf(image->image);
    }
    return common::text::recordHash(as<Info>()->fields());
}

QString BannerState::BannerInfo::toString() const
{
    if (const auto* image = as<Image>()) {
        return QStringLiteral("Image(image=") + common::images::describe(image->image) + u')';
    }
    return common::text::recordText(u"Info", Info::fieldNames(), as<Info>()->fields());
}

std::int32_t BannerState::hashCode() const
{
    return common::text::recordHash(fields());
}

QString BannerState::toString() const
{
    return common::text::recordText(u"BannerState", fieldNames(), fields());
}

std::optional<common::presentation::Color> infoBannerAccent(const QString& color)
{
    QString digits = color;
    digits.remove(u'#');
    // Only hexadecimal digits: no sign, no "0x", no blanks. Longer numbers keep their low 32 bits.
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    // The empty test is needed because all_of is true for an empty range, so a text of just "#"
    // would pass the digit check.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit)) {
        return std::nullopt;
    }
    // toUInt fails on a value above 32 bits, hence the cut first: "#1FF941300" becomes
    // "1FF941300", then "FF941300", and gives 0xFF941300.
    const QString low = digits.right(8);
    bool ok = false;
    const quint32 argb = low.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return common::presentation::Color::fromArgb(argb);
}

BannerUi::BannerUi(const BannerState::BannerInfo& info)
{
    if (const auto* image = info.as<BannerState::BannerInfo::Image>()) {
        m_isImage = true;
        m_image = QVariant::fromValue(image->image);
        // Text, button and accent keep their defaults for a picture: null variants and an invalid
        // QColor.
        return;
    }
    const auto& text = *info.as<BannerState::BannerInfo::Info>();
    m_text = QVariant::fromValue(text.text);
    m_button = QVariant::fromValue(text.button);
    m_accent = infoBannerAccent(text.color).value_or(common::presentation::AppColors::Default.accent1).toQColor();
    m_useBorders = text.useBorders;
}

BannerState::BannerInfo::Image toImageBanner(const common::remote_config::BannerModel& banner, const QString& locale)
{
    const QString data = banner.data.value_or(QString());
    QString address;
    const auto perLanguage = common::json::fromJson<common::utils::TextVariantContainer>(data);
    if (const std::optional<QString> found = perLanguage ? perLanguage->text(locale) : std::nullopt) {
        address = *found;
    } else {
        qsizetype from = 0;
        qsizetype to = data.size();
        // Both loops stop when the ends meet, so a text of quotes alone gives an empty address and
        // at() stays in range. For "abc" with its quotes, size 5, from ends at 1 and to at 4, and
        // mid(1, 3) yields abc. Quotes inside the text stay.
        while (from < to && data.at(from) == u'"') {
            ++from;
        }
        while (to > from && data.at(to - 1) == u'"') {
            --to;
        }
        address = data.mid(from, to - from);
    }
    return {webImageData(address)};
}

} // namespace tanvex::app::ui::vpn
