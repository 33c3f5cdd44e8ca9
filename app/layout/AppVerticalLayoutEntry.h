#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// The three slots of AppVerticalLayout, in the order the layout builds them: the content needs
// the heights of both bars.
namespace AppVerticalLayoutEntryNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppVerticalLayoutEntry)

enum class AppVerticalLayoutEntry { Top, Bottom, Content };
Q_ENUM_NS(AppVerticalLayoutEntry)

} // namespace AppVerticalLayoutEntryNs

using AppVerticalLayoutEntryNs::AppVerticalLayoutEntry;

} // namespace tanvex::app
