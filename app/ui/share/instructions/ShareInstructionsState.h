#pragma once

#include "common/core/text/RecordForms.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <variant>

namespace tanvex::app::ui::share {

// What the share-instructions pop-up shows: the invite link and code it was opened with, and
// whether the invitation guide has been copied (once true it stays true).
class ShareInstructionsState {
    Q_GADGET
    QML_VALUE_TYPE(shareInstructionsState)
    Q_PROPERTY(QString link MEMBER link CONSTANT)
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(bool copied MEMBER copied CONSTANT)

public:
    QString link;
    QString code;
    bool copied = false;

    TANVEX_RECORD_FIELDS(link, code, copied)
    friend bool operator==(const ShareInstructionsState&, const ShareInstructionsState&) = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "ShareInstructionsState(link=..., code=..., copied=false)".
    [[nodiscard]] QString toString() const
    {
        return common::text::recordText(u"ShareInstructionsState", fieldNames(), fields());
    }
};

// What the pop-up sends: its copy button, its share button and its close button.
struct ShareInstructionsAction {
    struct CopyInvitationText {
        friend bool operator==(const CopyInvitationText&, const CopyInvitationText&) = default;
    };
    struct ShareInvitation {
        friend bool operator==(const ShareInvitation&, const ShareInvitation&) = default;
    };
    struct Close {
        friend bool operator==(const Close&, const Close&) = default;
    };
    using Value = std::variant<CopyInvitationText, ShareInvitation, Close>;

    Value value;

    template <class A>
        requires std::is_constructible_v<Value, A>
    ShareInstructionsAction(A action) : value(std::move(action)) // NOLINT(google-explicit-constructor)
    {
    }

    friend bool operator==(const ShareInstructionsAction&, const ShareInstructionsAction&) = default;
};

// "CopyInvitationText", "ShareInvitation" or "Close".
[[nodiscard]] inline QString toString(const ShareInstructionsAction& action)
{
    switch (action.value.index()) {
    case 0: return QStringLiteral("CopyInvitationText");
    case 1: return QStringLiteral("ShareInvitation");
    default: return QStringLiteral("Close");
    }
}

} // namespace tanvex::app::ui::share
