/*
 * Checks the order and exact timing of snackbar messages on a virtual clock, so minutes of display
 * time need no real waiting. The fixture gives the manager a stub language and stub texts, and
 * record() collects each change of the current message with its time. A test sends messages, moves
 * the clock with advanceBy and compares the collected changes. The lists start with "-" at 0
 * because the collector first receives the initial empty state, so record() has to run before the
 * first showMessage.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using text::textResource;
using text::textString;

namespace {

class StubLocale final : public utils::LocaleManager {
public:
    // Drives both locale() and isChinese(); a test sets it before sending a message, since the
    // loop asks for the language anew for each message without a duration.
    MutableStateFlow<QString> code{QStringLiteral("en")};
    [[nodiscard]] StateFlow<QString> locale() const override { return code.asStateFlow(); }
    [[nodiscard]] Flow<QString> region() const override { return code.asFlow(); }
    Task<bool> isChinese() override { co_return code.value() == QStringLiteral("zh"); }
    Task<QString> currentLocale() override { co_return code.value(); }
    Task<QString> currentRegion() override { co_return QString(); }
    Task<void> setLocale(QString) override { co_return; }
    Task<void> setRegion(QString) override { co_return; }
};

// Literals read as they are; resources read as their key, "hang" never resolves, "bad" fails.
class StubTexts final : public TextReader {
public:
    Task<Result<QString>> readText(std::optional<text::TextData> t) override
    {
        if (!t) {
            co_return QString();
        }
        if (const auto* s = t->as<text::TextString>()) {
            co_return s->text;
        }
        const auto* r = t->as<text::TextResource>();
        if (r && r->resId == QStringLiteral("hang")) {
            // Far longer than the loop's 2000 ms text wait and than the 60 s the test advances, so
            // the loop's own timeout is what ends the wait.
            co_await delay(1'000'000);
        }
        if (r && r->resId == QStringLiteral("bad")) {
            co_return failure(ErrorKind::InvalidArgument, QStringLiteral("missing"));
        }
        co_return r ? r->resId : QString();
    }
};

// Members are built in the order they are declared: the clock has to exist before the scope and
// the manager, whose display loop is launched in its constructor.
class SnackBarManagerTest : public ::testing::Test {
protected:
    // Records every change of `message` with the time it happened.
    void record()
    {
        // Runs in the fixture's scope. "-" marks the moments without a message, so no test text
        // may be just "-".
        scope->launch(manager.message().collect([this](std::optional<SnackBarInfo> m) {
            changes.push_back({clock->monotonicMs(), m ? text::toString(m->text) : QStringLiteral("-")});
        }));
    }
    // The defaulted equality lets a test compare the whole list at once, which also catches an
    // extra or missing change.
    struct Change {
        qint64 at;
        QString text;
        bool operator==(const Change&) const = default;
    };

    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<StubLocale> locale = std::make_shared<StubLocale>();
    SnackBarManager manager{locale, std::make_shared<StubTexts>(), *scope};
    std::vector<Change> changes;
};

TEST_F(SnackBarManagerTest, FourCharactersShowFor1700MsThenAPauseOf300Ms)
{
    record();
    manager.showMessage(SnackBarInfo::success(textString(QStringLiteral("abcd"))));
    manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("wxyz"))));
    clock->advanceBy(5000);
    // 1500 + 4 * 50 = 1700 ms on screen, then 300 ms empty: the second message starts at 2000 and
    // ends at 2000 + 1700 = 3700.
    EXPECT_EQ(changes, (std::vector<Change>{{0, QStringLiteral("-")},
                                            {0, QStringLiteral("abcd")},
                                            {1700, QStringLiteral("-")},
                                            {2000, QStringLiteral("wxyz")},
                                            {3700, QStringLiteral("-")}}));
}

// A message that is no longer true is taken back: on screen it goes at once (the pause follows and
// then the next message), queued it never shows; other messages are left as they are.
TEST_F(SnackBarManagerTest, AWithdrawnMessageGoesAtOnceOrNeverShows)
{
    record();
    // Kept in variables because withdraw matches by equality, which includes the type and the
    // duration. The 10 s make sure the message is still on screen at 2000 ms.
    const SnackBarInfo shown = SnackBarInfo::info(textString(QStringLiteral("the tunnel is up")), 10s);
    const SnackBarInfo queued = SnackBarInfo::info(textString(QStringLiteral("still up")), 10s);
    manager.showMessage(shown);
    manager.showMessage(queued);
    manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("next")), 1s));
    clock->advanceBy(2000);
    // The queued message goes first, while the other is still on screen, so it is out of the queue
    // before the loop looks for the next one.
    manager.withdraw(queued);
    manager.withdraw(shown);
    // Equal to nothing queued or shown, so it must leave "next" alone: that starts after the
    // pause, at 2000 + 300, and ends 1 s later at 3300.
    manager.withdraw(SnackBarInfo::info(textString(QStringLiteral("never sent"))));
    clock->advanceBy(10'000);
    EXPECT_EQ(changes, (std::vector<Change>{{0, QStringLiteral("-")},
                                            {0, QStringLiteral("the tunnel is up")},
                                            {2000, QStringLiteral("-")},
                                            {2300, QStringLiteral("next")},
                                            {3300, QStringLiteral("-")}}));
}

TEST_F(SnackBarManagerTest, ChineseTakesATenthOfASecondPerCharacter)
{
    locale->code.setValue(QStringLiteral("zh"));
    record();
    manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("连接成功"))));
    // Four characters at 100 ms each give 1500 + 400 = 1900 ms, so the message is still there at
    // 1899 and gone one millisecond later.
    clock->advanceBy(1899);
    EXPECT_TRUE(manager.message().value().has_value());
    clock->advanceBy(1);
    EXPECT_FALSE(manager.message().value().has_value());
}

TEST_F(SnackBarManagerTest, AGivenDurationWinsInAnyLanguageAndAnEmptyTextTakesTheBaseTime)
{
    locale->code.setValue(QStringLiteral("zh"));
    record();
    manager.showMessage(SnackBarInfo::error(textString(QStringLiteral("long text here")), 4s));
    manager.showMessage(SnackBarInfo::info(textString(QString())));
    clock->advanceBy(10000);
    // Index 0 is the initial empty state and 1 the first message, so 2 is its end: exactly the
    // given 4 s, with nothing added for its characters or for Chinese.
    EXPECT_EQ(changes[2], (Change{4000, QStringLiteral("-")}));
    EXPECT_EQ(changes[3].at, 4300);
    // The empty text adds 0 to the base time: 4300 + 1500 = 5800.
    EXPECT_EQ(changes[4], (Change{5800, QStringLiteral("-")}));
}

TEST_F(SnackBarManagerTest, TenMessagesSentWhileOneIsShownAllShowInOrderAndEqualOnesTwice)
{
    record();
    manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("first")), 1s));
    for (int i = 0; i < 10; ++i) {
        // i % 5 sends m0 to m4 twice, so equal messages wait in the queue together and would show
        // up here if they were merged.
        manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("m%1").arg(i % 5)), 1s));
    }
    // Eleven messages of 1 s with a 300 ms pause after each need 14.3 s, well within this.
    clock->advanceBy(60'000);
    std::vector<QString> shown;
    for (const auto& c : changes) {
        if (c.text != QStringLiteral("-")) {
            shown.push_back(c.text);
        }
    }
    // Stops the test on a wrong count, because the loop below indexes up to shown[10].
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown.front(), QStringLiteral("first"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[static_cast<std::size_t>(i) + 1], QStringLiteral("m%1").arg(i % 5));
    }
}

TEST_F(SnackBarManagerTest, AnUnreadableTextDoesNotStopTheLoop)
{
    record();
    manager.showMessage(SnackBarInfo::error(textResource(QStringLiteral("hang"))));
    manager.showMessage(SnackBarInfo::error(textResource(QStringLiteral("bad"))));
    // A readable message at the end proves that the loop goes on and again adds the time per
    // character: 5600 + 1700 = 7300.
    manager.showMessage(SnackBarInfo::info(textString(QStringLiteral("abcd"))));
    clock->advanceBy(60'000);
    // hang: the text wait ends after 2 s, then the base time; bad: the base time at once.
    EXPECT_EQ(changes, (std::vector<Change>{{0, QStringLiteral("-")},
                                            {0, QStringLiteral("hang")},
                                            {3500, QStringLiteral("-")},
                                            {3800, QStringLiteral("bad")},
                                            {5300, QStringLiteral("-")},
                                            {5600, QStringLiteral("abcd")},
                                            {7300, QStringLiteral("-")}}));
}

TEST(SnackBarInfoTest, BuildersValueSemanticsAndTextForm)
{
    const auto a = SnackBarInfo::success(textString(QStringLiteral("Done")));
    EXPECT_EQ(a.type, SnackBarInfo::Success);
    EXPECT_EQ(a.duration, std::nullopt);
    EXPECT_EQ(a, SnackBarInfo::success(textString(QStringLiteral("Done"))));
    // The same text with another type is a different message.
    EXPECT_NE(a, SnackBarInfo::error(textString(QStringLiteral("Done"))));
    EXPECT_EQ(qHash(a), qHash(SnackBarInfo::success(textString(QStringLiteral("Done")))));
    EXPECT_EQ(toString(SnackBarInfo::info(textString(QStringLiteral("x")), 1500ms)),
              QStringLiteral("SnackBarInfo(text=x, type=Info, duration=1.5s)"));
    // Pins the numeric value, because toString uses the type as an index into its table of names.
    EXPECT_EQ(static_cast<int>(SnackBarInfo::Error), 2);
}

} // namespace
