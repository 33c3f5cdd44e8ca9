// The window's host: the root view over the window's content, the engine's pictures, the
// content made once, and the disposal when the life cycle ends.
#include "app/utils/ComposeNSViewDelegate.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ImageProvider.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app::utils {
namespace {

using common::component::Lifecycle;
using common::component::LifecycleRegistry;

// Content that draws one item into the view and counts how often it was made and dropped.
class CountingContent final : public SceneContent {
public:
    // Passing the view to the constructor makes it both the QObject parent and the visual parent,
    // which is why findChild() on the view can find the item by name.
    CountingContent(QQuickItem& view, int& alive) : m_alive(alive), m_item(new QQuickItem(&view))
    {
        m_item->setObjectName(QStringLiteral("content"));
        ++m_alive;
    }
    ~CountingContent() override
    {
        // Deleting the item also takes it off the view's children. The view outlives the content
        // after a dispose, and would otherwise keep showing the item.
        delete m_item;
        --m_alive;
    }

private:
    int& m_alive;
    QQuickItem* m_item;
};

// The host is a local of each test body, so it is destroyed before the window and the life cycle
// held here, and its destructor can still use both.
class ComposeNSViewDelegateTest : public ::testing::Test {
protected:
    ComposeNSViewDelegateTest() { window.resize(400, 800); }

    ComposeNSViewDelegate::Content content()
    {
        // The two counters differ on purpose: after one creation and one disposal `made` is still
        // 1 while `alive` is back at 0.
        return [this](QQmlEngine&, QQuickItem& view) -> std::unique_ptr<SceneContent> {
            ++made;
            return std::make_unique<CountingContent>(view, alive);
        };
    }

    QQuickWindow window;
    std::shared_ptr<LifecycleRegistry> lifecycle = std::make_shared<LifecycleRegistry>(Lifecycle::State::Resumed);
    int made = 0;
    int alive = 0;
};

TEST_F(ComposeNSViewDelegateTest, TheViewFillsTheWindowsContentAndHoldsTheContent)
{
    ComposeNSViewDelegate host(&window, lifecycle, content());
    ASSERT_NE(host.view(), nullptr);
    EXPECT_EQ(host.view()->parentItem(), window.contentItem());
    EXPECT_EQ(host.view()->size(), QSizeF(400, 800));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(alive, 1);
    EXPECT_NE(host.view()->findChild<QQuickItem*>(QStringLiteral("content")), nullptr);
    // Either flag will do, since a window that is not shown need not give the item active focus.
    EXPECT_TRUE(host.view()->hasActiveFocus() || host.view()->hasFocus());

    // No event loop runs between the resize and the check, so the view has to follow within the
    // window's size signals themselves.
    window.resize(500, 700);
    EXPECT_EQ(host.view()->size(), QSizeF(500, 700));
}

TEST_F(ComposeNSViewDelegateTest, TheEngineHasTheAppsPictures)
{
    // The host adds the image provider only if a default loader exists when it is made, so one is
    // swapped in first. The loader is process-wide state, so the earlier one goes back at the end
    // for the other tests.
    auto resources = std::make_shared<common::images::ResourceImageLoader>(
        0, std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{});
    const auto earlier =
        common::images::swapDefaultImageLoader(std::make_shared<common::images::ImageLoader>(resources));
    ComposeNSViewDelegate host(&window, lifecycle, content());
    EXPECT_NE(host.engine()->imageProvider(common::images::ImageProvider::Id), nullptr);
    EXPECT_NE(host.engine()->imageProvider(common::icons::VectorIconProvider::Id), nullptr);
    EXPECT_NE(host.engine()->imageProvider(common::icons::FlagImageProvider::Id), nullptr);
    (void)common::images::swapDefaultImageLoader(earlier);
}

TEST_F(ComposeNSViewDelegateTest, TheLifeCyclesEndDisposesOnceAndASecondDisposeFails)
{
    ComposeNSViewDelegate host(&window, lifecycle, content());
    // The call reaches the host through its watch and disposes it before returning, so the results
    // can be checked on the next line.
    lifecycle->onDestroy();
    EXPECT_TRUE(host.isDisposed());
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(host.hasContent());
    EXPECT_EQ(host.engine(), nullptr);
    // The view stays in the window.
    EXPECT_EQ(host.view()->parentItem(), window.contentItem());
    // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
    try {
        host.dispose();
        FAIL() << "a second dispose must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ComposeWindow is already disposed");
    }
    EXPECT_TRUE(host.isDisposed());
}

TEST_F(ComposeNSViewDelegateTest, AnAlreadyDestroyedLifeCycleDisposesAtOnceWithoutContent)
{
    // Destroyed before the host exists, so the constructor takes its early return and the factory
    // is not called: `made` stays 0.
    lifecycle->onDestroy();
    ComposeNSViewDelegate host(&window, lifecycle, content());
    EXPECT_TRUE(host.isDisposed());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(host.view()->parentItem(), window.contentItem());
}

TEST_F(ComposeNSViewDelegateTest, AHostGoneBeforeItsLifeCycleLeavesItAlone)
{
    {
        // The inner block ends the host while the life cycle is still resumed, which is the case
        // where the destructor must unsubscribe. The later onDestroy() would otherwise reach a
        // watch that is gone.
        ComposeNSViewDelegate host(&window, lifecycle, content());
    }
    EXPECT_EQ(alive, 0);
    lifecycle->onDestroy(); // nothing left to tell
    EXPECT_EQ(alive, 0);
}

TEST_F(ComposeNSViewDelegateTest, TextReachesAFocusedFieldThroughTheInputMethod)
{
    // An empty factory is skipped by the host, which still has its engine and view for the field
    // below.
    ComposeNSViewDelegate host(&window, lifecycle, {});
    QQmlComponent component(host.engine());
    component.setData("import QtQuick\nTextInput { width: 200; height: 30; focus: true }", QUrl());
    auto* field = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(field, nullptr) << component.errorString().toStdString();
    // This sets the visual parent only; the field's ownership stays with the test.
    field->setParentItem(host.view());
    field->forceActiveFocus();
    window.show();
    // A composed text (as an input method hands over pinyin) is committed whole.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(field, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QCoreApplication::sendEvent(field, &commit);
    // Text being composed is not part of the `text` property, and the commit replaces it, so no
    // "ni" is left in front of the two characters.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("你好"));
    // Deleted by hand while the engine that made it is still alive, since the host goes at the end
    // of the test.
    delete field;
}

} // namespace
} // namespace tanvex::app::utils
