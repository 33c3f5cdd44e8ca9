#pragma once

#include "common/core/text/RecordForms.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::faq {

// What an answer's button asks for. The buttons carry their action as data, so QML hands the
// value back unchanged (`vm.send(button.action)`).
namespace FaqActionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FaqAction)

enum class FaqAction {
    InAppSupport, // support through the support navigator
    CopyEmailSupport, // the support address to the clipboard
    EmailSupport, // a new mail to support
    CopyOfficialWebsiteLink, // the official website's address to the clipboard
    CurrentVersion, // the help-centre article about the current version
    OfficialWebsite, // the official website in the browser
};
Q_ENUM_NS(FaqAction)

} // namespace FaqActionNs
using FaqActionNs::FaqAction;

// The member's name ("InAppSupport", "OfficialWebsite").
[[nodiscard]] QString toString(FaqAction action);

} // namespace tanvex::app::ui::faq

// In record forms: its ordinal and its name.
template <>
struct tanvex::common::text::ValueForm<tanvex::app::ui::faq::FaqAction> {
    static std::int32_t hash(tanvex::app::ui::faq::FaqAction a) { return static_cast<std::int32_t>(a); }
    static QString text(tanvex::app::ui::faq::FaqAction a) { return tanvex::app::ui::faq::toString(a); }
};
