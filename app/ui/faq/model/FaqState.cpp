/*
 * Builds the state of the FAQ screen by walking the item numbers from 1 to 20 and deriving text
 * keys from each number. Most items need nothing but their number; a switch picks out those with
 * buttons, with the support address in the answer or with an answer from another key. Items are
 * appended whether or not their texts exist: the screen's test expects 13 rows from these 20
 * items, because its catalogue lacks titles for seven.
 */
#include "app/ui/faq/model/FaqState.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/utils/AppIdentity.h"

#include <QMetaEnum>

namespace tanvex::app::ui::faq {

using common::text::TextData;
using common::text::TextResourceWithStringArgs;

namespace {

constexpr int kItemCount = 20;

// Without an action there is no button, whatever the key, so callers can pass the key of any item
// number.
std::optional<FaqItemButton> button(const QString& key, std::optional<FaqAction> action)
{
    if (!action) {
        return std::nullopt;
    }
    return FaqItemButton(textDataOfKey(key), *action);
}

// The answer of `number` with the support address in its placeholder.
TextData descriptionWithEmail(int number, const QString& email)
{
    return TextResourceWithStringArgs{app_string_keys::faqDescription(number), xplResolverId(), {email}};
}

// Items 1 and 2: support in the app on the phones, the address to copy elsewhere; a mail either way.
FaqItem contactItem(int number, const QString& email, common::utils::Platform platform)
{
    const bool phone = platform == common::utils::Platform::Android || platform == common::utils::Platform::IOS;
    // Label and action both follow `phone` and must change together. For item 1 the key is
    // "faq_main_option_1" on a phone and "faq_main_option_1_macos" on every other platform, not
    // just on MacOS.
    const QString mainKey = app_string_keys::faqMainOption(number) + (phone ? QString() : QStringLiteral("_macos"));
    return FaqItem(textDataOfKey(app_string_keys::faqTitle(number)), descriptionWithEmail(number, email),
                   FaqItemButton(textDataOfKey(mainKey), phone ? FaqAction::InAppSupport : FaqAction::CopyEmailSupport),
                   FaqItemButton(textDataOfKey(app_string_keys::faqSecondaryOption(number)), FaqAction::EmailSupport));
}

} // namespace

QString toString(FaqAction action)
{
    // The name comes from the enum's Qt meta data, so renaming an enumerator changes this text. A
    // value outside the enum has no key and gives an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<FaqAction>().valueToKey(static_cast<int>(action)));
}

FaqItem::FaqItem(int number, std::optional<FaqAction> mainAction, std::optional<FaqAction> secondaryAction)
    : FaqItem(textDataOfKey(app_string_keys::faqTitle(number)), textDataOfKey(app_string_keys::faqDescription(number)),
              button(app_string_keys::faqMainOption(number), mainAction),
              button(app_string_keys::faqSecondaryOption(number), secondaryAction))
{
}

QVariantList FaqState::itemsVariant() const
{
    // Built anew on each read, with copies of the items in their order.
    QVariantList values;
    values.reserve(items.size());
    for (const FaqItem& item : items) {
        values.append(QVariant::fromValue(item));
    }
    return values;
}

FaqState buildFaqState(const QString& email, common::presentation::Callback back, common::utils::Platform platform)
{
    const TextData title = textData(AppString::faq_toolbar_title);
    FaqState state;
    // `back` is moved from here and must not be used further down.
    state.toolbar =
        common::presentation::ToolbarState(title, navigation::backToolbarAction(std::move(back)), std::nullopt, title);
    // Each pass appends exactly one item, so item n sits at index n - 1: item 11 is at index 10.
    for (int n = 1; n <= kItemCount; ++n) {
        switch (n) {
        case 1:
        case 2: state.items.append(contactItem(n, email, platform)); break;
        case 3:
            // Spelled out because the constructor that takes a number would not put the address
            // into the answer. Its one button copies the address on phones too, unlike items 1 and
            // 2.
            state.items.append(
                FaqItem(textDataOfKey(app_string_keys::faqTitle(3)), descriptionWithEmail(3, email),
                        FaqItemButton(textDataOfKey(app_string_keys::faqMainOption(3)), FaqAction::CopyEmailSupport),
                        std::nullopt));
            break;
        case 4: state.items.append(FaqItem(4, FaqAction::CurrentVersion, std::nullopt)); break;
        case 10:
            // The title follows the number, but the answer uses a key outside the numbered series.
            state.items.append(FaqItem(textDataOfKey(app_string_keys::faqTitle(10)),
                                       textDataOfKey(QStringLiteral("subscriptions_accent_message_refund_policy")),
                                       std::nullopt, std::nullopt));
            break;
        case 11: state.items.append(FaqItem(11, FaqAction::OfficialWebsite, FaqAction::CopyOfficialWebsiteLink)); break;
        default: state.items.append(FaqItem(n, std::nullopt, std::nullopt)); break;
        }
    }
    return state;
}

} // namespace tanvex::app::ui::faq
