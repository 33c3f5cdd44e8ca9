// The window title: the app's name in the current language, a blank and the bundle's version,
// set again whenever the language changes.
#include "app/data/WindowTitleHandler.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/MainBundle.h"
#include "common/presentation/platform/MacOSAppIdentity.h"
#include "common/presentation/text/tests/TextFakes.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::data {
namespace {

using common::coroutines::ScopedVirtualClock;
using namespace common::presentation::tests;

// The desktop identity: the version comes from the bundle.
class DesktopIdentity final : public common::presentation::MacOSAppIdentity {
public:
    qint32 analyticsProjectId() const override { return 830; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString configAuthorizationKey() const override { return {}; }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
};

class WindowTitleHandlerTest : public ::testing::Test {
protected:
    WindowTitleHandlerTest()
    {
        common::app::setNonFatalSink([this](std::exception_ptr) { ++reported; });
        common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"),
                                      {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}}});
    }
    ~WindowTitleHandlerTest() override
    {
        common::app::setNonFatalSink({});
        common::utils::setMainBundle({});
    }

    void start(QHash<QString, QHash<QString, QString>> table)
    {
        auto resolver = std::make_shared<TableResolver>(QStringLiteral("common_xpl"), std::move(table), utils);
        strings = std::make_shared<common::presentation::StringsManager>(
            locale, utils, std::make_shared<FakeOverrides>(),
            std::vector<std::shared_ptr<common::presentation::TextResolver>>{resolver});
        handler = std::make_shared<WindowTitleHandler>(window, locale, std::make_shared<DesktopIdentity>(), strings);
        common::coroutines::runTest(*clock, handler->execute());
        common::coroutines::settle(*clock);
    }

    ScopedVirtualClock clock;
    std::shared_ptr<QQuickWindow> window = std::make_shared<QQuickWindow>();
    std::shared_ptr<CountingAppUtils> utils = std::make_shared<CountingAppUtils>();
    std::shared_ptr<FakeLocaleManager> locale = std::make_shared<FakeLocaleManager>(QStringLiteral("en"));
    std::shared_ptr<common::presentation::StringsManager> strings;
    std::shared_ptr<WindowTitleHandler> handler;
    int reported = 0;
};

const QHash<QString, QHash<QString, QString>> kNames{
    {QStringLiteral("app_name"),
     {{QStringLiteral("en"), QStringLiteral("Tanvex")}, {QStringLiteral("zh"), QStringLiteral("天维")}}}};

TEST_F(WindowTitleHandlerTest, TheTitleIsTheNameABlankAndTheVersion)
{
    EXPECT_EQ(window->title(), QString()); // the shell's empty title until the task runs
    start(kNames);
    EXPECT_EQ(window->title(), QStringLiteral("Tanvex 1.4.2"));
}

TEST_F(WindowTitleHandlerTest, ANewLanguageSetsTheTitleAgainWithTheSameVersion)
{
    start(kNames);
    locale->code.setValue(QStringLiteral("zh"));
    common::coroutines::settle(*clock);
    EXPECT_EQ(window->title(), QStringLiteral("天维 1.4.2"));
    locale->code.setValue(QStringLiteral("en"));
    common::coroutines::settle(*clock);
    EXPECT_EQ(window->title(), QStringLiteral("Tanvex 1.4.2"));
}

TEST_F(WindowTitleHandlerTest, ABundleWithoutAVersionGivesNull)
{
    common::utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}});
    start(kNames);
    EXPECT_EQ(window->title(), QStringLiteral("Tanvex null"));
}

TEST_F(WindowTitleHandlerTest, ANameThatCannotBeResolvedIsReportedAndTheTitleStays)
{
    window->setTitle(QStringLiteral("before"));
    start({});
    EXPECT_EQ(window->title(), QStringLiteral("before"));
    EXPECT_EQ(reported, 1);
}

TEST_F(WindowTitleHandlerTest, AGoneWindowIsLeftAlone)
{
    start(kNames);
    window.reset();
    locale->code.setValue(QStringLiteral("zh"));
    common::coroutines::settle(*clock);
    EXPECT_EQ(reported, 0);
}

} // namespace
} // namespace tanvex::app::data
