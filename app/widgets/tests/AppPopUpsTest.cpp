#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/text/TextData.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

using common::presentation::testing::QmlTestScene;

// Stands in for the pop-ups' models: counts what the pop-up calls.
class FakePopUpModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant title MEMBER title CONSTANT)
    Q_PROPERTY(QVariant description MEMBER description CONSTANT)
    Q_PROPERTY(QVariant buttonText MEMBER buttonText CONSTANT)

public:
    Q_INVOKABLE void onDismiss() { ++dismissed; }
    Q_INVOKABLE void retryConnectionCheck() { ++retries; }
    Q_INVOKABLE void openEmailSupport() { ++emails; }

    QVariant title = QVariant::fromValue(common::text::TextData(common::text::TextString{"All set"}));
    QVariant description = QVariant::fromValue(common::text::TextData(common::text::TextString{"Your password changed"}));
    QVariant buttonText = QVariant::fromValue(common::text::TextData(common::text::TextString{"OK"}));
    int dismissed = 0;
    int retries = 0;
    int emails = 0;
};

struct PopUpCase {
    const char* name;
    const char* element;
    QString title;
    QString primary;
    bool closable;
    QString secondary; // empty: none
};

void PrintTo(const PopUpCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppPopUps : public ::testing::TestWithParam<PopUpCase> {
protected:
    AppPopUps()
    {
        testing::useIdentity(false);
        testing::useEnglishTexts(scene.engine());
    }
    ~AppPopUps() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString labelOf(const char* option)
    {
        auto* item = scene.find(option);
        return item ? item->findChild<QQuickItem*>("buttonLabel")->property("text").toString() : QString();
    }

    common::coroutines::ScopedVirtualClock clock;
    FakePopUpModel model;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 720));
    QmlTestScene& scene = *holder;
};

TEST_P(AppPopUps, ShowTheirTextsAndReportEachDecisionToTheirModel)
{
    const PopUpCase& c = GetParam();
    // The test hands the model in by name; the root hands each pop-up its model.
    scene.engine().rootContext()->setContextProperty(QStringLiteral("testModel"), &model);
    ASSERT_TRUE(scene.load(QByteArray(R"(import QtQuick
        import Tanvex.App.Widgets
        Item { Item { width: parent.width
                )") + c.element + " { objectName: \"popUp\"; vm: testModel } } }"))
        << scene.errors().toStdString();
    (void)scene.grab();
    EXPECT_EQ(scene.find("popUp")->property("title").toString(), c.title);
    EXPECT_EQ(labelOf("popUpPrimary"), c.primary);
    EXPECT_EQ(scene.find("popUpClose")->isVisible(), c.closable);
    EXPECT_EQ(scene.find("popUpSecondary")->isVisible(), !c.secondary.isEmpty());
    if (!c.secondary.isEmpty()) {
        EXPECT_EQ(labelOf("popUpSecondary"), c.secondary);
        scene.click(scene.find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
        EXPECT_EQ(model.emails, 1);
    }
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    if (c.closable) {
        scene.click(scene.find("popUpClose"));
        EXPECT_EQ(model.dismissed, 2);
        EXPECT_EQ(model.retries, 0);
    } else {
        EXPECT_EQ(model.retries, 1);
        EXPECT_EQ(model.dismissed, 0);
    }
    scene.save(scene.grab(), QStringLiteral("app_popup_%1.png").arg(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, AppPopUps,
    ::testing::Values(PopUpCase{"cantGoToSupport", "CantGoToSupportPopUp", "Network Configuration in Progress",
                                "Close", true, {}},
                      PopUpCase{"noInternet", "NoInternetPopUp", "No Network Connection", "Retry", false,
                                "Send email"},
                      PopUpCase{"reconnectReminder", "ReconnectReminderPopUp", "Reconnect Required to Apply Changes",
                                "Got It", true, {}},
                      PopUpCase{"success", "SuccessPopUp", "All set", "OK", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app

#include "AppPopUpsTest.moc"
