/*
 * Sets two typed record properties of a small QML item from C++, then checks that bindings read
 * the records' data and that QML functions reach their C++ callbacks.
 */
#include "app/navigation/popup/PopUpRecords.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin needs this import; without it the scene's import of the pop-up
// module may not resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)

namespace tanvex::app::navigation {
namespace {

TEST(PopUpRecordsQmlTest, QmlReadsTheDataAndCallsTheFunctionsOfATypedRecord)
{
    common::presentation::testing::QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.App.Navigation.PopUp
        Item {
            property restorationSuccessfulPopUp restored
            property qrPopUp qr
            readonly property string method: restored.method
            readonly property string link: qr.qr
            function signIn() { restored.onSignIn() }
            function close() { qr.onDismiss() }
        }
    )")) << scene.errors().toStdString();

    int signIns = 0;
    int dismissals = 0;
    // The first callback stays empty since this test never triggers it; only the sign-in callback
    // counts.
    scene.root()->setProperty("restored",
                              QVariant::fromValue(RestorationSuccessfulVM(common::account::AuthMethod::Email,
                                                                          Callback(), Callback([&] { ++signIns; }))));
    scene.root()->setProperty("qr", QVariant::fromValue(QR("https://invite", Callback([&] { ++dismissals; }))));
    // `method` is a binding on `restored`, so it is evaluated again once the property is set, and
    // reading it here gives the new record's value.
    EXPECT_EQ(scene.root()->property("method").toString(), QStringLiteral("Email"));
    EXPECT_EQ(scene.root()->property("link").toString(), QStringLiteral("https://invite"));
    QMetaObject::invokeMethod(scene.root(), "signIn");
    QMetaObject::invokeMethod(scene.root(), "close");
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(dismissals, 1);
}

} // namespace
} // namespace tanvex::app::navigation
