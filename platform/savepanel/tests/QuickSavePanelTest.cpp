#include "platform/savepanel/QuickSavePanel.h"

#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using tanvex::common::presentation::testing::QmlTestScene;
using tanvex::platform::savepanel::QuickSavePanel;

namespace {

template <class P>
bool waitFor(P done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

class QuickSavePanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scene.load("import QtQuick\nItem {}")) << scene.errors().toStdString(); }
    QmlTestScene scene{{600, 500}};
    QuickSavePanel panel{&scene.engine(), [this]() { return &scene.window(); }};
    bool answered = false;
    std::optional<QString> path;
    void ask()
    {
        panel.chooseSaveFile(QStringLiteral("qr_image.png"), QStringLiteral("png"), [this](std::optional<QString> p) {
            answered = true;
            path = std::move(p);
        });
    }
};

TEST_F(QuickSavePanelTest, SuggestsTheNameAndTypeAndAnswersTheChosenFile)
{
    ask();
    QObject* dialog = panel.currentDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith(QStringLiteral("/qr_image.png")));
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("PNG (*.png)")});
    EXPECT_FALSE(answered);
    QMetaObject::invokeMethod(dialog, "accept"); // the user takes the suggestion
    ASSERT_TRUE(waitFor([&]() { return answered; }));
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith(QStringLiteral("/qr_image.png"))) << path->toStdString();
    EXPECT_EQ(panel.currentDialog(), nullptr);
}

TEST_F(QuickSavePanelTest, CancellingAnswersNothing)
{
    ask();
    ASSERT_NE(panel.currentDialog(), nullptr);
    QMetaObject::invokeMethod(panel.currentDialog(), "reject");
    ASSERT_TRUE(waitFor([&]() { return answered; }));
    EXPECT_EQ(path, std::nullopt);
}

} // namespace
