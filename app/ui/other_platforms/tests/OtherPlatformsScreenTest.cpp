/*
 * Loads the real QML screen on a view model that records actions instead of carrying them out, and
 * checks what is drawn and which taps get through. Tests set the editions and the mark through
 * show, settle the scene so that bindings and layout catch up, and then look items up by object
 * name. No configuration, clipboard or picker is involved; those belong to the tests of the
 * implementation.
 */
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/testing/ScreenScene.h"
#include "app/ui/other_platforms/OtherPlatformsVM.h"
#include "common/presentation/component/ComponentContext.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are linked statically, so each plugin has to be referenced here for its types to
// be registered and importable.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_OtherPlatformsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::other_platforms {
namespace {

using P = AppPlatform;

// Stands in for the implementation: show puts the screen in a chosen state, and actions keeps what
// the screen sent, in order.
class RecordingOtherPlatformsVM final : public OtherPlatformsVM {
public:
    RecordingOtherPlatformsVM()
        : OtherPlatformsVM(common::component::contextStub(),
                           OtherPlatformsState::initial(common::presentation::Callback([] {})))
    {
    }
    void show(QList<P> platforms, std::optional<P> lastCopied)
    {
        // Starts from the current state so that the toolbar made by initial stays as it was.
        OtherPlatformsState s = stateValue();
        s.platforms = std::move(platforms);
        s.lastCopied = lastCopied;
        setStateValue(s);
    }
    // Kept as text, so that one string list checks the kind, the edition and the order of taps
    // together.
    void sendAction(OtherPlatformsAction action) override { actions.append(toString(action)); }
    QStringList actions;
};

class OtherPlatformsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before load, since the QML below binds vm to this name as it is created.
        scene->engine().rootContext()->setContextProperty("platformsVm", &vm);
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.OtherPlatforms
            OtherPlatformsScreen { objectName: "screen"; vm: platformsVm })"))
            << scene->errors().toStdString();
        scene.settle(*clock);
    }
    // Looks the rows up on each call. Call it after settling, because a new state can replace the
    // row items.
    QList<QQuickItem*> rows() { return scene.all("platformRow"); }
    static QQuickItem* in(QQuickItem* row, const char* name) { return row->findChild<QQuickItem*>(name); }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    // Declared before scene, so it is destroyed after it: the QML engine holds a plain pointer to
    // this object.
    RecordingOtherPlatformsVM vm;
    menu::testing::ScreenScene scene{QSize(400, 800)};
};

TEST_F(OtherPlatformsScreenTest, ListsTheEditionsWithTheirCaptionsAndMarksTheOneCopiedLast)
{
    // Lists all six editions, including the two that need a link, and marks Windows, the third
    // row.
    vm.show({P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon, P::MacOsIntel, P::TV}, P::Windows);
    scene.settle(*clock);
    scene->save(scene->grab(), QStringLiteral("other_platforms.png"));

    const QList<QQuickItem*> shown = rows();
    // Asserts rather than expects, because the code below indexes into the list.
    ASSERT_EQ(shown.size(), 6);
    QStringList names;
    QStringList captions;
    QStringList labels;
    QList<bool> enabled;
    for (QQuickItem* row : shown) {
        names.append(in(row, "platformName")->property("text").toString());
        QQuickItem* caption = in(row, "platformArch");
        // A row without an architecture still has its caption item, only hidden, so "-" stands for
        // hidden here and keeps the lists aligned.
        captions.append(caption->isVisible() ? caption->property("text").toString() : QStringLiteral("-"));
        labels.append(menu::testing::ScreenScene::labelOf(in(row, "platformCopy")));
        enabled.append(in(row, "platformCopy")->isEnabled());
    }
    EXPECT_EQ(names, QStringList({"iOS", "Android", "Windows", "macOS", "macOS", "TV"}));
    EXPECT_EQ(captions, QStringList({"-", "-", "-", "Apple Silicon", "Intel", "-"}));
    EXPECT_EQ(labels, QStringList({"Copy link", "Copy link", "Copied!", "Copy link", "Copy link", "Copy link"}));
    // Only the row copied last has its button disabled, the same one that reads "Copied!".
    EXPECT_EQ(enabled, QList<bool>({true, true, false, true, true, true}));

    // The edition button and the copy button share the row 1.5 : 1 with 12 dp between them.
    const QRectF item = menu::testing::ScreenScene::sceneRect(in(shown[0], "platformItem"));
    const QRectF copy = menu::testing::ScreenScene::sceneRect(in(shown[0], "platformCopy"));
    EXPECT_NEAR(item.width() / copy.width(), 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(copy.left() - item.right(), 12);
    // The next row begins exactly where the previous one ends, so any space seen between editions
    // lies inside the rows.
    EXPECT_DOUBLE_EQ(menu::testing::ScreenScene::sceneRect(shown[1]).top() -
                         menu::testing::ScreenScene::sceneRect(shown[0]).bottom(),
                     0);
}

TEST_F(OtherPlatformsScreenTest, TheHintSetsNoteAndTheAddressBarInSemibold)
{
    // The text is rich text, so the weight shows up as span markup within the string.
    const QString hint = scene->find("otherPlatformsHintText")->property("text").toString();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("<span style=\"font-weight:600\">Note:</span> Copy the link")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("<span style=\"font-weight:600\">browser address bar</span>")));
}

TEST_F(OtherPlatformsScreenTest, TheEditionButtonSharesTheCopyButtonCopiesUnlessItWasCopiedLast)
{
    vm.show({P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon}, P::Android);
    scene.settle(*clock);
    const QList<QQuickItem*> shown = rows();
    ASSERT_EQ(shown.size(), 4);
    scene->click(in(shown[0], "platformCopy"));
    // Android was copied last and its button is disabled, so this click must leave nothing in the
    // recorded actions.
    scene->click(in(shown[1], "platformCopy"));
    // The edition's own button, not the copy button, which is why Windows is recorded as Share.
    scene->click(in(shown[2], "platformItem"));
    scene->click(in(shown[3], "platformCopy"));
    EXPECT_EQ(vm.actions,
              QStringList({"Copy(platform=IOS)", "Share(platform=Windows)", "Copy(platform=MacOsAppleSilicon)"}));
}

} // namespace
} // namespace tanvex::app::ui::other_platforms
