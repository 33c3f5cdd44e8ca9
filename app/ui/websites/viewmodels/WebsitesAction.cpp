/*
 * Writes an action as text by visiting its variant with one lambda for each alternative, so an
 * alternative added without a lambda fails to compile.
 */
#include "app/ui/websites/viewmodels/WebsitesAction.h"

namespace tanvex::app::ui::websites {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace

QString WebsitesAction::toString() const
{
    return std::visit(Overloaded{
                          [](const Open& a) { return QStringLiteral("Open(url=%1)").arg(a.url); },
                          [](const Edit& a) {
                              // One arg call fills the three places in a single pass, so a title
                              // that itself holds "%3" stays as typed.
                              return QStringLiteral("Edit(id=%1, title=%2, url=%3)").arg(a.id, a.title, a.url);
                          },
                          [](const Delete& a) { return QStringLiteral("Delete(id=%1)").arg(a.id); },
                          [](const Add& a) { return QStringLiteral("Add(url=%1)").arg(a.url); },
                      },
                      kind);
}

} // namespace tanvex::app::ui::websites
