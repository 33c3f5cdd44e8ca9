/*
 * Draws the connection pop-ups in a QML scene and checks their texts, their layout and the
 * callback behind each button. Each test builds a view model from counting() callbacks, passes it
 * to load(), reads the items by object name and clicks them. The clicks end up in `calls`, whose
 * order is compared at the end. The scene must be loaded before any item is read or clicked, and
 * the language has to be chosen before that.
 */
#include "app/navigation/popup/PopUpRecords.h"
#include "app/resources/TestStrings.h"
#include "app/ui/vpn/tests/VPNScreenFixture.h"

namespace tanvex::app::ui::vpn::testing {
namespace {

using common::presentation::Callback;

class ConnectionPopUps : public ScreenTest {
protected:
    // The callback keeps `this` and the bare pointer, so it must not outlive the fixture, and
    // `name` should be a string literal.
    Callback counting(const char* name)
    {
        return Callback([this, name] { calls.append(QString::fromLatin1(name)); });
    }
    // Draws `element` (a pop-up of `module` taking `model`) centred on a dark window.
    void load(const char* module, const char* element, const QVariant& model)
    {
        // Assigning a new scene destroys the previous one, so a test may call load() repeatedly,
        // but item pointers from an earlier load are no longer valid. `calls` is not cleared.
        holder = std::make_unique<common::presentation::testing::QmlTestScene>(QSize(400, 800));
        if (language == u"en") {
            app::testing::useEnglishTexts(holder->engine());
        } else {
            app::testing::useTexts(holder->engine(), language);
        }
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
        // Set before the QML is loaded, because the `vm: popUpModel` binding looks the name up as
        // soon as the element is created.
        holder->engine().rootContext()->setContextProperty(QStringLiteral("popUpModel"), model);
        // The module and the element are spliced into the source as text, and the object name
        // "popUp" given here is the one rectOf("popUp") looks for. ASSERT_TRUE returns from the
        // function on failure, which is why load() returns void.
        ASSERT_TRUE(holder->load(QByteArray("import QtQuick\nimport ") + module + R"(
                Rectangle { color: "#FF0E0F14"
                    )" + element +
                                 R"( { objectName: "popUp"; anchors.centerIn: parent; vm: popUpModel } })"))
            << holder->errors().toStdString();
        settleAll();
    }
    QString textOf(const char* name)
    {
        // A missing item gives an empty string, so the comparison in the test fails instead of a
        // null pointer being read.
        QQuickItem* found = item(name);
        if (!found) {
            return {};
        }
        // A button is read through its inner label, which holds the drawn text; items without such
        // a label, like the title, give their own `text`.
        if (auto* label = found->findChild<QQuickItem*>(QStringLiteral("buttonLabel"))) {
            return label->property("text").toString();
        }
        return found->property("text").toString();
    }

    QStringList calls;
};

TEST_F(ConnectionPopUps, AlwaysOnBlockingOffersTheSettingsAndCloses)
{
    load("Tanvex.Ui.Vpn", "AlwaysOnVPNBlockingPopUp",
         QVariant::fromValue(navigation::AlwaysOnVPNBlockingVM(counting("settings"), counting("dismiss"))));
    shot("popup_always_on_400x800.png");
    EXPECT_EQ(textOf("popUpPrimary"), u"Go to VPN settings");
    EXPECT_EQ(textOf("popUpSecondary"), u"Close");
    // The callbacks only record their name and close nothing, so one loaded pop-up can take all
    // the clicks. The secondary button and the close button both lead to "dismiss".
    scene().click(item("popUpPrimary"));
    scene().click(item("popUpSecondary"));
    scene().click(item("popUpClose"));
    EXPECT_EQ(calls, (QStringList{"settings", "dismiss", "dismiss"}));
}

TEST_F(ConnectionPopUps, PermissionDeniedOnlyCloses)
{
    load("Tanvex.Ui.Vpn", "PermissionDeniedPopUp",
         QVariant::fromValue(navigation::PermissionDeniedPopUpVM(counting("dismiss"))));
    shot("popup_permission_denied_400x800.png");
    EXPECT_EQ(textOf("popUpPrimary"), u"Close");
    // The secondary button is still in the item tree here, only hidden, so the check is on its
    // visibility and not on its absence.
    EXPECT_FALSE(item("popUpSecondary")->isVisible());
    scene().click(item("popUpPrimary"));
    scene().click(item("popUpClose"));
    EXPECT_EQ(calls, (QStringList{"dismiss", "dismiss"}));
}

TEST_F(ConnectionPopUps, SystemExtensionNotGrantedCopiesAboveTheSettingsButton)
{
    load("Tanvex.Ui.Vpn.Popups", "SystemExtensionNotGrantedPopUp",
         QVariant::fromValue(
             navigation::SystemExtensionNotGrantedVM(counting("settings"), counting("copy"), counting("dismiss"))));
    shot("popup_system_extension_400x800.png");
    EXPECT_EQ(textOf("copySupportEmail"), u"Copy support email");
    EXPECT_EQ(textOf("openExtensionSettings"), u"Go to Enable Extension");
    const QRectF copy = rectOf("copySupportEmail");
    const QRectF settings = rectOf("openExtensionSettings");
    // Item rectangles grow downwards, so the copy button lies wholly above the settings button
    // when its bottom is less than the other's top.
    EXPECT_LT(copy.bottom(), settings.top());
    EXPECT_EQ(item("copySupportEmail")->findChild<QQuickItem*>(QStringLiteral("buttonBody"))->height(), 48);
    scene().click(item("copySupportEmail"));
    scene().click(item("openExtensionSettings"));
    scene().click(item("popUpClose"));
    EXPECT_EQ(calls, (QStringList{"copy", "settings", "dismiss"}));
}

// A helper that runs but does not answer is not told as a missing one, nor one that stopped and
// took the tunnel with it: the pop-up has a title and text of its own for each, in English and in
// Chinese, whole in the window, and the same two actions.
TEST_F(ConnectionPopUps, AHelperThatDoesNotAnswerOrStoppedHasItsOwnTitleAndText)
{
    // `hangs` and `stopped` are never both set. A null picture means that no shot is taken for
    // that row.
    const struct {
        bool hangs;
        bool stopped;
        const char* language;
        AppString title;
        AppString description;
        const char* picture;
    } cases[] = {
        {false, false, "en", AppString::system_extension_not_granted_title,
         AppString::system_extension_not_granted_description, nullptr},
        {true, false, "en", AppString::helper_not_answering_title, AppString::helper_not_answering_description,
         "popup_helper_not_answering_400x800.png"},
        {false, true, "en", AppString::helper_stopped_title, AppString::helper_stopped_description,
         "popup_helper_stopped_400x800.png"},
        {false, true, "zh", AppString::helper_stopped_title, AppString::helper_stopped_description,
         "popup_helper_stopped_zh_400x800.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "not granted");
        // Set before both calls below: textsOf() supplies the expected words, and load() reads
        // `language` to choose the ones that are drawn.
        language = QString::fromLatin1(c.language);
        const QHash<QString, QString> texts = app::testing::textsOf(language);
        load("Tanvex.Ui.Vpn.Popups", "SystemExtensionNotGrantedPopUp",
             QVariant::fromValue(navigation::SystemExtensionNotGrantedVM(counting("settings"), counting("copy"),
                                                                         counting("dismiss"), c.hangs, c.stopped)));
        if (c.picture) {
            shot(c.picture);
        }
        // The expected words are looked up by key in the text table, so rewording a text does not
        // break the test.
        EXPECT_EQ(textOf("popUpTitle"), texts.value(QString(key(c.title))));
        EXPECT_EQ(textOf("popUpDescription"), texts.value(QString(key(c.description))));
        EXPECT_EQ(textOf("openExtensionSettings"), texts.value(QStringLiteral("system_extension_not_granted_primary")));
        // Guards the comparisons above: a key missing from the table and an item missing from the
        // scene both give an empty string, and the two would match.
        EXPECT_FALSE(textOf("popUpTitle").isEmpty());
        const QRectF popUp = rectOf("popUp");
        // The bounds 0 and 800 are the top and bottom of the 400 by 800 window made in load(). A
        // centred pop-up that grows too tall passes both edges.
        EXPECT_GE(popUp.top(), 0);
        EXPECT_LE(popUp.bottom(), 800) << "the pop-up does not fit the window";
        // A long description must end above the first button and not run under it.
        EXPECT_LT(rectOf("popUpDescription").bottom(), rectOf("copySupportEmail").top());
        for (const char* button : {"copySupportEmail", "openExtensionSettings"}) {
            const auto* label = item(button)->findChild<QQuickItem*>(QStringLiteral("buttonLabel"));
            ASSERT_NE(label, nullptr) << button;
            // The labels must fit on one line in both languages, as a wrapped one would still have
            // the right text.
            EXPECT_EQ(label->property("lineCount").toInt(), 1) << button;
        }
    }
    // These clicks go to the scene left by the last row, the stopped helper in Chinese. The loop
    // clicks nothing, so `calls` holds just these two entries.
    scene().click(item("openExtensionSettings"));
    scene().click(item("popUpClose"));
    EXPECT_EQ(calls, (QStringList{"settings", "dismiss"})) << "the same actions";
}

} // namespace
} // namespace tanvex::app::ui::vpn::testing
