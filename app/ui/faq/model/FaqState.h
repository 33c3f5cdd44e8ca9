#pragma once

#include "app/ui/faq/model/FaqItem.h"
#include "common/core/text/RecordForms.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::faq {

// What the FAQ screen shows: its toolbar and the questions in display order. In QML:
// `state.toolbar`, `state.items` (faqItem values).
class FaqState {
    Q_GADGET
    QML_VALUE_TYPE(faqState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariantList items READ itemsVariant CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    QList<FaqItem> items;

    [[nodiscard]] QVariantList itemsVariant() const;

    TANVEX_RECORD_FIELDS(toolbar, items)
    friend bool operator==(const FaqState&, const FaqState&) = default;
    // "FaqState(toolbar=..., items=[...])".
    [[nodiscard]] QString toString() const { return common::text::recordText(u"FaqState", fieldNames(), fields()); }
};

// The article the answer about the current version opens.
inline const QString kCurrentVersionArticleId = QStringLiteral("12439350312210");

// The screen's state: the toolbar "faq_toolbar_title" with the back button running `back`, and
// the twenty questions, the answers of the first three quoting `email`. On Android and iOS the
// first two answers offer support in the app; on `platform` MacOS they offer to copy the address.
[[nodiscard]] FaqState buildFaqState(const QString& email, common::presentation::Callback back,
                                     common::utils::Platform platform = common::utils::identity().platform());

} // namespace tanvex::app::ui::faq
