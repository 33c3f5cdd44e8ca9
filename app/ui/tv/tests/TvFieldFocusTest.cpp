/*
 * Checks the two indexes of TvFieldFocus, the focused field and the field being edited, where -1
 * means none. The parameterised test brings a form to field 1 focused and editing, applies one
 * event from the table and compares both indexes; the last test looks at a field that is focused
 * but not confirmed.
 */
#include "app/ui/tv/TvFieldFocus.h"

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::app::ui::tv {
namespace {

// A form of three fields with the second one focused and editing, then one event.
struct Case {
    // Becomes part of the gtest name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(TvFieldFocus&)> event;
    int focused;
    int editing;
};

class TvFieldFocusTest : public ::testing::TestWithParam<Case> {};

TEST_P(TvFieldFocusTest, FromTheSecondFieldEditing)
{
    TvFieldFocus focus;
    // Count and method are set before the focus, because a change of either one ends the editing.
    focus.setItemCount(3);
    focus.setMethod(QStringLiteral("Email"));
    focus.focusChanged(1, true);
    focus.confirm(1);
    // Stops the case if the start is wrong, as the expected indexes hold only from there.
    ASSERT_EQ(focus.focusedIndex(), 1);
    ASSERT_EQ(focus.editingIndex(), 1);
    GetParam().event(focus);
    EXPECT_EQ(focus.focusedIndex(), GetParam().focused);
    EXPECT_EQ(focus.editingIndex(), GetParam().editing);
}

INSTANTIATE_TEST_SUITE_P(
    Events, TvFieldFocusTest,
    ::testing::Values(Case{"ItLosesTheFocus", [](TvFieldFocus& f) { f.focusChanged(1, false); }, -1, -1},
                      Case{"TheNextGainsItFirst",
                           [](TvFieldFocus& f) {
                               // The gain arrives before the loss: the late loss of field 1 must
                               // not clear the focus that field 2 already has.
                               f.focusChanged(2, true);
                               f.focusChanged(1, false);
                           },
                           2, -1},
                      Case{"AnotherFieldLosesIt", [](TvFieldFocus& f) { f.focusChanged(0, false); }, 1, 1},
                      Case{"Done", [](TvFieldFocus& f) { f.done(); }, 1, -1},
                      Case{"ConfirmedAgain", [](TvFieldFocus& f) { f.confirm(1); }, 1, 1},
                      Case{"AnotherMethod", [](TvFieldFocus& f) { f.setMethod(QStringLiteral("Phone")); }, 1, -1},
                      Case{"TheSameMethod", [](TvFieldFocus& f) { f.setMethod(QStringLiteral("Email")); }, 1, 1},
                      Case{"AnotherItemCount", [](TvFieldFocus& f) { f.setItemCount(2); }, -1, -1},
                      Case{"TheSameItemCount", [](TvFieldFocus& f) { f.setItemCount(3); }, 1, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TvFieldFocus, AFocusedFieldIsReadOnlyUntilConfirmed)
{
    TvFieldFocus focus;
    focus.setItemCount(2);
    EXPECT_EQ(focus.focusedIndex(), -1);
    EXPECT_EQ(focus.editingIndex(), -1);
    focus.focusChanged(0, true);
    EXPECT_EQ(focus.focusedIndex(), 0);
    EXPECT_EQ(focus.editingIndex(), -1);
}

} // namespace
} // namespace tanvex::app::ui::tv
