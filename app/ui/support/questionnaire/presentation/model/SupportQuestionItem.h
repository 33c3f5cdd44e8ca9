#pragma once

#include "common/core/text/RecordForms.h"
#include "common/features/questionnaire/model/SupportQuestionRequest.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tanvex::app::ui::support {

// One option of a questionnaire level in the level's language: the node's id, its texts, its
// desk tag, whether the user picked it, and its own options converted the same way. In QML:
// `item.id`, `item.text`, `item.description` (a string or null), `item.selected`.
class SupportQuestionItem {
    Q_GADGET
    QML_VALUE_TYPE(supportQuestionItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    QString id;
    QString text;
    std::optional<QString> description;
    std::optional<QString> instruction;
    std::optional<QString> tag;
    bool selected = false;
    std::vector<SupportQuestionItem> options;

    [[nodiscard]] QVariant descriptionVariant() const
    {
        return description ? QVariant(*description) : QVariant::fromValue(nullptr);
    }

    TANVEX_RECORD_FIELDS(id, text, description, instruction, tag, selected, options)
    bool operator==(const SupportQuestionItem&) const = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "SupportQuestionItem(id=..., text=..., description=..., instruction=..., tag=...,
    // selected=..., options=[...])".
    [[nodiscard]] QString toString() const
    {
        return common::text::recordText(u"SupportQuestionItem", fieldNames(), fields());
    }
};

// `request` and its whole subtree in `locale`: each text in that language, else in English,
// else the first language the node has (the questionnaire is written with English everywhere);
// nothing selected.
[[nodiscard]] SupportQuestionItem toSupportQuestionItem(const common::questionnaire::SupportQuestionRequest& request,
                                                        const QString& locale);

// The ids of the options for issues that fit none of the others, in their order; choosing one
// asks the user to confirm first.
[[nodiscard]] const QStringList& otherOptionIds();

} // namespace tanvex::app::ui::support
