// The program's window offscreen: the shell's application delegate with the real entry, against
// the local fake service, from the splash to the main screen signed out, the menu, the sign-in
// form, the main screen signed in and a pop-up with a snackbar. The pictures go to the test's
// output folder: look at them.
#include "app/entry/TanvexCommonMacOSEntry.h"
#include "app/entry/tests/ProgramWindowBed.h"
#include "app/ui/menu/viewmodels/MenuVM.h"
#include "common/core/remote_config/store/ConfigKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::entry {
namespace {

using common::coroutines::processEventsUntil;

using testing::findItem;
using testing::kLimitMs;

// Every item named `name` under `from` (its visual tree).
void collectItems(QQuickItem* from, const QString& name, QList<QQuickItem*>& out)
{
    if (!from) {
        return;
    }
    if (from->objectName() == name) {
        out.append(from);
    }
    for (QQuickItem* child : from->childItems()) {
        collectItems(child, name, out);
    }
}

class AppWindowTest : public testing::ProgramWindowBed {
protected:
    // The menu row whose label is `label`, or null.
    QQuickItem* menuRow(const QString& label) const
    {
        QQuickItem* drawer = findItem(window()->contentItem(), QStringLiteral("menuDrawer"), false);
        if (!drawer) {
            return nullptr;
        }
        QList<QQuickItem*> rows;
        collectItems(drawer, QStringLiteral("menuOption"), rows);
        for (auto* row : rows) {
            auto* text = findItem(row, QStringLiteral("menuOptionLabel"), false);
            if (text && text->property("text").toString() == label) {
                return row;
            }
        }
        return nullptr;
    }
    // Typing `text` where the focus is.
    void type(const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window(), &release);
        pause(50);
    }
    void focusInput(const QString& field)
    {
        QQuickItem* input = find(field);
        ASSERT_NE(input, nullptr) << field.toStdString();
        QQuickItem* text = findItem(input, QStringLiteral("authTextInput"), false);
        ASSERT_NE(text, nullptr) << field.toStdString();
        click(text);
        QMetaObject::invokeMethod(text, "forceActiveFocus");
        pause(100);
    }
    bool openMenu(ui::menu::MenuVM* menu)
    {
        QQuickItem* leading = find(QStringLiteral("toolbarLeading"));
        if (!leading) {
            return false;
        }
        click(findItem(leading, QStringLiteral("toolbarButton")));
        QQuickItem* drawer = findItem(window()->contentItem(), QStringLiteral("menuDrawer"), false);
        return drawer && processEventsUntil([&] { return menu->isDrawerOpen() && drawer->x() == 0; }, 5000);
    }
};

TEST_F(AppWindowTest, FromTheSplashToTheMainScreenTheMenuAndAPopUpWithASnackbar)
{
    // The fake service, its configuration endpoint held until the splash has been seen.
    const testbed::TestbedIdentity testbedIdentity;
    // One account, signed in through the form (no account is made by itself).
    testbed::FakeService service({.servers = 60,
                                  .arguments = {QStringLiteral("--config-app-name"), QStringLiteral("tanvex_main"),
                                                QStringLiteral("--no-auto-registration"), QStringLiteral("--account"),
                                                QStringLiteral("user@tanvex.test:secret12")}});
    ASSERT_TRUE(service.ready());
    const QStringList domains{QStringLiteral("mtls1"), QStringLiteral("mtls2"), QStringLiteral("mtls3"),
                              QStringLiteral("api1"),  QStringLiteral("api2"),  QStringLiteral("api3")};
    for (const QString& domain : domains) {
        ASSERT_TRUE(service.setDomainMode(domain, QStringLiteral("hang")));
    }

    // The program as it starts, with a keychain in memory and no tunnel helper.
    startProgram(service);

    // 1. The splash, while the configuration does not come.
    ASSERT_TRUE(waitFor(QStringLiteral("splashImage"))) << "no splash";
    EXPECT_NE(TanvexCommonMacOSEntry::shared()->view(), nullptr);
    EXPECT_EQ(TanvexCommonMacOSEntry::shared()->view()->parentItem(), window()->contentItem());
    pause(500);
    shoot(QStringLiteral("window_1_splash"));

    // 2. The configuration comes: the main screen, idle, on the optimal server.
    for (const QString& domain : domains) {
        ASSERT_TRUE(service.setDomainMode(domain, QStringLiteral("normal")));
    }
    (void)service.control("POST", QStringLiteral("/release"));
    ASSERT_TRUE(waitFor(QStringLiteral("connectButton"))) << "no main screen";
    ASSERT_NE(rootVM(), nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return window()->title() == QStringLiteral("Tanvex 1.4.2"); }, kLimitMs))
        << window()->title().toStdString();
    pause(1500);
    // The update offer of the service may be shown by now: it is a pop-up of its own.
    if (rootVM()->popUpObject()) {
        shoot(QStringLiteral("window_2_update_offer"));
        rootVM()->closePopUp();
        pause(800);
    }
    shoot(QStringLiteral("window_2_main"));

    // 3. The menu opens from the toolbar and closes with a tap beside it.
    auto* menu = qobject_cast<ui::menu::MenuVM*>(rootVM()->menuVMObject());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(openMenu(menu)) << "the menu does not open";
    QQuickItem* drawer = findItem(window()->contentItem(), QStringLiteral("menuDrawer"), false);
    ASSERT_NE(drawer, nullptr);
    pause(300);
    shoot(QStringLiteral("window_3_menu"));
    click(find(QStringLiteral("drawerStrip")));
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isDrawerOpen() && !drawer->isVisible(); }, 5000));

    // 4. Signing in from the menu: the form on its e-mail tab, then the main screen again, and
    //    the menu now offers the account.
    ASSERT_TRUE(openMenu(menu));
    ASSERT_NE(menuRow(QStringLiteral("Sign In")), nullptr) << "no sign-in row while signed out";
    click(menuRow(QStringLiteral("Sign In")));
    ASSERT_TRUE(waitFor(QStringLiteral("authTabs"), 10'000)) << "no sign-in form";
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isDrawerOpen(); }, 5000));
    pause(800);
    shoot(QStringLiteral("window_4_sign_in_form"));
    QQuickItem* tabs = find(QStringLiteral("authTabs"));
    const QPointF emailTab = tabs->mapToScene(QPointF(tabs->width() * 0.75, tabs->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, emailTab.toPoint());
    ASSERT_TRUE(waitFor(QStringLiteral("authInput_Email"), 5000)) << "no e-mail tab";
    pause(600);
    focusInput(QStringLiteral("authInput_Email"));
    type(QStringLiteral("user@tanvex.test"));
    focusInput(QStringLiteral("authInput_Password"));
    type(QStringLiteral("secret12"));
    pause(300);
    shoot(QStringLiteral("window_5_sign_in_filled"));
    click(find(QStringLiteral("authPrimaryButton")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return find(QStringLiteral("authTabs")) == nullptr && find(QStringLiteral("connectButton")); }, 30'000))
        << "the sign-in did not lead back to the main screen";
    pause(1500);
    if (rootVM()->popUpObject()) {
        rootVM()->closePopUp();
        pause(800);
    }
    shoot(QStringLiteral("window_6_main_signed_in"));
    ASSERT_TRUE(openMenu(menu));
    EXPECT_NE(menuRow(QStringLiteral("Account")), nullptr) << "the menu does not offer the account";
    EXPECT_EQ(menuRow(QStringLiteral("Sign In")), nullptr);
    pause(300);
    shoot(QStringLiteral("window_7_menu_signed_in"));

    // 4b. The share screen from the menu: on the Affiliate tab with the account's code; the
    //     Referral tab's "Share link" opens the guide, whose copy button then says so; "Share QR
    //     code" shows the code's panel; back to the main screen. (The fake service's seeded
    //     invite code holds a digit, so the code check lets both through.)
    ASSERT_NE(menuRow(QStringLiteral("Invite and get rewards")), nullptr) << "no share row while signed in";
    click(menuRow(QStringLiteral("Invite and get rewards")));
    ASSERT_TRUE(waitFor(QStringLiteral("shareScreen"), 10'000)) << "no share screen";
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isDrawerOpen(); }, 5000));
    pause(1000);
    shoot(QStringLiteral("window_7b_share_affiliate"));
    EXPECT_EQ(find(QStringLiteral("shareMainButton"))->property("text").toString(), QStringLiteral("Contact support"));
    click(find(QStringLiteral("tab0")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return find(QStringLiteral("shareMainButton"))->property("text").toString() == u"Share link"; }, 5000));
    pause(1000);
    click(find(QStringLiteral("shareMainButton")));
    ASSERT_TRUE(waitFor(QStringLiteral("shareInstructionsCopy"), 10'000)) << "no share instructions";
    pause(600);
    click(find(QStringLiteral("shareInstructionsCopy")));
    EXPECT_TRUE(processEventsUntil(
        [&] { return find(QStringLiteral("shareInstructionsCopy"))->property("text").toString() == u"Guide copied"; },
        5000));
    pause(600);
    shoot(QStringLiteral("window_7c_share_instructions"));
    click(find(QStringLiteral("shareInstructionsClose")));
    EXPECT_TRUE(processEventsUntil([&] { return rootVM()->popUpObject() == nullptr; }, 5000));
    pause(600);
    click(find(QStringLiteral("shareQrButton")));
    ASSERT_TRUE(waitFor(QStringLiteral("shareQrPanel"), 10'000)) << "no QR panel";
    pause(800);
    shoot(QStringLiteral("window_7d_share_qr"));
    click(find(QStringLiteral("shareQrClose")));
    EXPECT_TRUE(processEventsUntil([&] { return rootVM()->popUpObject() == nullptr; }, 5000));
    pause(600);
    click(findItem(find(QStringLiteral("toolbarLeading")), QStringLiteral("toolbarButton")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return find(QStringLiteral("shareScreen")) == nullptr && find(QStringLiteral("connectButton")); },
        10'000))
        << "back does not lead to the main screen";
    pause(800);

    // 5. Connecting without the tunnel helper: the system-extension pop-up; its e-mail copy says
    //    so in a snackbar above it.
    click(find(QStringLiteral("connectButton")));
    ASSERT_TRUE(waitFor(QStringLiteral("copySupportEmail"), 20'000)) << "no system-extension pop-up";
    EXPECT_TRUE(rootVM()->popUpObject() != nullptr);
    click(find(QStringLiteral("copySupportEmail")));
    ASSERT_TRUE(waitFor(QStringLiteral("snackBarBubble"), 10'000)) << "no snackbar";
    pause(600);
    shoot(QStringLiteral("window_8_popup_snackbar"));

    // The end of the life cycle takes the UI down; the view stays in the window.
    delegate->applicationWillTerminate();
    EXPECT_TRUE(TanvexCommonMacOSEntry::shared()->delegate()->isDisposed());
    EXPECT_EQ(find(QStringLiteral("cnRootUI")), nullptr);
    delegate.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tanvex::app::entry
