/*
 * Feeds edits of sign-in fields to filterEdit and compares what is left, first from a table of
 * named cases that looks at the text alone, then in plain tests that look at the selection too.
 * The last test goes through AuthInputFilterQml::apply, which writes the filtered text and
 * selection into an EditableTextValue.
 */
#include "app/ui/auth/AuthInputFilter.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::auth {
namespace {

using Type = common::auth::AuthInputItem::Type;

struct FilterCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    Type type;
    QString before; // the field's text before the edit
    QString edit; // what the edit made of it
    QString after;
};

class AuthInputFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AuthInputFilterTest, KeepsWhatTheFieldAccepts)
{
    const FilterCase& c = GetParam();
    // The caret stands at the end of the edit, as after typing or pasting.
    const int end = static_cast<int>(c.edit.size());
    EXPECT_EQ(filterEdit(c.type, c.edit, end, end).text, c.after);
}

// Five full-width digits. With an ASCII "6" after them the code is one character too long, and the
// cut must leave these five as they are, not turned into ASCII.
const QString kFullWidth = QStringLiteral("\uff11\uff12\uff13\uff14\uff15");

// The phone cases fix the order of steps: non-digits go, then one leading 86, then the cut to
// eleven. "8613812345678" has thirteen digits; cut first, it would become 86138123456 and end as
// 138123456, not the full number.
INSTANTIATE_TEST_SUITE_P(
    Edits, AuthInputFilterTest,
    ::testing::Values(FilterCase{"PastedPhoneWithPlus86AndHyphens", Type::Phone, "", "+86 138-1234-5678",
                                 "13812345678"},
                      FilterCase{"EightySixAndElevenDigits", Type::Phone, "", "8613812345678", "13812345678"},
                      FilterCase{"TypingEightThenSix", Type::Phone, "8", "86", ""},
                      FilterCase{"TypingEight", Type::Phone, "", "8", "8"},
                      FilterCase{"ThirteenDigitsNotStartingWith86", Type::Phone, "", "1381234567890", "13812345678"},
                      FilterCase{"OnlyOneLeading86Goes", Type::Phone, "", "868613812345", "8613812345"},
                      FilterCase{"EightySixInsideStays", Type::Phone, "", "1386", "1386"},
                      FilterCase{"LettersInCode", Type::Code, "", "12a34567", "12345"},
                      FilterCase{"FullWidthCodeDigitsStayFullWidth", Type::Code, "", kFullWidth + "6", kFullWidth},
                      FilterCase{"ArabicIndicDigitsInPhone", Type::Phone, "", QStringLiteral("\u0661\u0662"),
                                 QStringLiteral("\u0661\u0662")},
                      FilterCase{"EmailUntouched", Type::Email, "", " A@b .cn+86 ", " A@b .cn+86 "},
                      FilterCase{"PasswordUntouched", Type::Password, "", "86 p\u00e4ss-1", "86 p\u00e4ss-1"},
                      FilterCase{"TextUntouched", Type::Text, "", "+86 1", "+86 1"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(AuthInputFilterSelectionTest, TheSelectionIsClampedIntoTheFilteredText)
{
    // The caret was at 8, past the five characters that are kept, so both ends of the selection
    // come back to 5.
    const FilteredEdit code = filterEdit(Type::Code, "12a34567", 8, 8);
    EXPECT_EQ(code, (FilteredEdit{"12345", 5, 5}));
    // Removing the 86 leaves no text, so both ends fall to 0.
    const FilteredEdit phone = filterEdit(Type::Phone, "86", 1, 2);
    EXPECT_EQ(phone, (FilteredEdit{"", 0, 0}));
    // An e-mail edit keeps its selection as it is.
    EXPECT_EQ(filterEdit(Type::Email, "ab", 0, 2), (FilteredEdit{"ab", 0, 2}));
}

TEST(AuthInputFilterSelectionTest, TheQmlFilterWritesTheFieldsValue)
{
    common::auth::EditableTextValue value;
    int changes = 0;
    QObject::connect(&value, &common::auth::EditableTextValue::valueChanged, [&] { ++changes; });
    // The "a" is dropped, and the caret at 2 moves back to 1, the end of what stays.
    AuthInputFilterQml::apply(&value, QStringLiteral("Code"), QStringLiteral("1a"), 2, 2);
    EXPECT_EQ(value.text(), "1");
    EXPECT_EQ(value.selectionStart(), 1);
    // A refused edit still tells the field, so it shows the value again.
    AuthInputFilterQml::apply(&value, QStringLiteral("Code"), QStringLiteral("1b"), 2, 2);
    EXPECT_EQ(value.text(), "1");
    // One signal for each of the two calls, though the second left the text at "1".
    EXPECT_EQ(changes, 2);
    // A null value must be tolerated: the check is that the call returns.
    AuthInputFilterQml::apply(nullptr, QStringLiteral("Code"), QStringLiteral("1"), 1, 1);
}

} // namespace
} // namespace tanvex::app::ui::auth
