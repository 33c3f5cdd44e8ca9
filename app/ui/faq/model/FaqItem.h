#pragma once

#include "app/ui/faq/model/FaqAction.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::faq {

// One button under an answer: its label and what it asks for. In QML: `button.text` (a TextData
// value) and `button.action` (a FaqAction).
class FaqItemButton {
    Q_GADGET
    QML_VALUE_TYPE(faqItemButton)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(int action READ actionValue CONSTANT)

public:
    FaqItemButton() = default;
    FaqItemButton(common::text::TextData text, FaqAction action) : text(std::move(text)), action(action) {}

    common::text::TextData text;
    FaqAction action = FaqAction::InAppSupport;

    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }
    [[nodiscard]] int actionValue() const { return static_cast<int>(action); }

    TANVEX_RECORD_FIELDS(text, action)
    bool operator==(const FaqItemButton&) const = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "Button(text=..., action=...)".
    [[nodiscard]] QString toString() const { return common::text::recordText(u"Button", fieldNames(), fields()); }
};

// One question of the FAQ: the question, its answer and up to two buttons. In QML: `item.title`
// and `item.description` (TextData values), `item.mainOption` and `item.secondaryOption`
// (faqItemButton values, or null).
class FaqItem {
    Q_GADGET
    QML_VALUE_TYPE(faqItem)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)
    Q_PROPERTY(QVariant mainOption READ mainOptionVariant CONSTANT)
    Q_PROPERTY(QVariant secondaryOption READ secondaryOptionVariant CONSTANT)

public:
    using Button = FaqItemButton;

    FaqItem() = default;
    FaqItem(common::text::TextData title, common::text::TextData description, std::optional<Button> mainOption,
            std::optional<Button> secondaryOption)
        : title(std::move(title)),
          description(std::move(description)),
          mainOption(std::move(mainOption)),
          secondaryOption(std::move(secondaryOption))
    {
    }
    // Item `number` from the app's keys "faq_title_<n>" and "faq_description_<n>", with a
    // "faq_main_option_<n>" button for `mainAction` and a "faq_secondary_option_<n>" button for
    // `secondaryAction` when given.
    FaqItem(int number, std::optional<FaqAction> mainAction, std::optional<FaqAction> secondaryAction);

    common::text::TextData title;
    common::text::TextData description;
    std::optional<Button> mainOption;
    std::optional<Button> secondaryOption;

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(title); }
    [[nodiscard]] QVariant descriptionVariant() const { return QVariant::fromValue(description); }
    [[nodiscard]] QVariant mainOptionVariant() const { return buttonVariant(mainOption); }
    [[nodiscard]] QVariant secondaryOptionVariant() const { return buttonVariant(secondaryOption); }

    TANVEX_RECORD_FIELDS(title, description, mainOption, secondaryOption)
    bool operator==(const FaqItem&) const = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "FaqItem(title=..., description=..., mainOption=..., secondaryOption=...)".
    [[nodiscard]] QString toString() const { return common::text::recordText(u"FaqItem", fieldNames(), fields()); }

private:
    [[nodiscard]] static QVariant buttonVariant(const std::optional<Button>& button)
    {
        return button ? QVariant::fromValue(*button) : QVariant::fromValue(nullptr);
    }
};

} // namespace tanvex::app::ui::faq
