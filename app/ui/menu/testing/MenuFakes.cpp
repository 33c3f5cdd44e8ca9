/*
 * Builds a snackbar manager on one scope and collects its message stream on another, appending the
 * text of each message to shown.
 */
#include "app/ui/menu/testing/MenuFakes.h"

#include "common/core/text/TextData.h"

namespace tanvex::app::ui::menu::testing {

RecordedSnackBars::RecordedSnackBars()
    : manager(std::make_shared<common::presentation::SnackBarManager>(
          std::make_shared<navigation::testing::FakeLocaleManager>(),
          std::make_shared<navigation::testing::FakeTextReader>(), m_managerScope))
{
    m_scope->launch([this]() -> common::coroutines::Task<void> {
        co_await manager->message().collect([this](const std::optional<common::presentation::SnackBarInfo>& info) {
            // The stream also carries empty values, which hold no message and are not recorded.
            if (info) {
                shown.append(common::text::toString(info->text));
            }
        });
    });
}

RecordedSnackBars::~RecordedSnackBars()
{
    m_managerScope.cancel();
}

} // namespace tanvex::app::ui::menu::testing
