#pragma once

// The connect screen drawn offscreen from a view model whose state the test sets and which
// records the actions the screen sends.

#include "app/images/AppImageData.h"
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tanvex::app::ui::vpn::testing {

// Records what the screen sends; its state is what the test sets.
class RecordingVM final : public VPNVM {
public:
    explicit RecordingVM(VPNUIState state) : VPNVM([state] { return state; }, common::component::contextStub()) {}
    [[nodiscard]] common::coroutines::Flow<QString> region() const override
    {
        return common::coroutines::flowOf<QString>({});
    }
    void sendAction(MainAction action) override { actions.append(action); }

    QList<MainAction> actions;
};

// A state as the view model makes it: the sample toolbar, the optimal row, Idle.
inline VPNUIState sampleState()
{
    return VPNVM::Preview::sampleState();
}

inline common::servers::ServerModel germanServer()
{
    common::servers::ServerModel s;
    s.id = QStringLiteral("de-1");
    s.countryCode = QStringLiteral("DE");
    s.countryName = QStringLiteral("Germany");
    s.city = QStringLiteral("Frankfurt");
    s.ip = QStringLiteral("10.0.0.7");
    return s;
}

inline servers::ServerOptionItem germanChip()
{
    return servers::ServerOptionItem::server(QStringLiteral("de-1"),
                                             common::text::TextString{QStringLiteral(" Germany")}, QStringLiteral("DE"),
                                             false, std::nullopt);
}

// The app's pictures, but a map of another shape: 400 x 100.
class WideMapPictures final : public common::images::ImageBytesProvider {
public:
    [[nodiscard]] QString resolverId() const override { return m_app.resolverId(); }
    [[nodiscard]] common::coroutines::Task<common::Result<QByteArray>> readRawBytes(QString path) override
    {
        if (path == QStringLiteral("bg_main")) {
            // The stored framing: the filler block, the type byte (1: SVG), the picture.
            QByteArray stored(common::images::ResourceImageLoader::IgnoredBytesCount, '\0');
            stored.append('\1');
            stored.append(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100" viewBox="0 0 400 100">)"
                          R"(<rect width="400" height="100" fill="#2E3038"/></svg>)");
            co_return stored;
        }
        co_return co_await m_app.readRawBytes(std::move(path));
    }

private:
    CommonXplImageBytesProvider m_app;
};

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { app::testing::useIdentity(false); }
    ~ScreenTest() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.reset();
    }

    // The app's pictures ("common_xpl"); a test may hand in others before it opens a window.
    std::shared_ptr<common::images::ImageBytesProvider> pictures = std::make_shared<CommonXplImageBytesProvider>();
    // The language of the texts of the next window ("en": the English defaults).
    QString language = QStringLiteral("en");

    // Opens a window of `size` with `qml` (which may use `testVm`) over a view model in `state`.
    void open(QSize size, const VPNUIState& state, const QByteArray& qml)
    {
        holder = std::make_unique<common::presentation::testing::QmlTestScene>(size);
        if (language == u"en") {
            app::testing::useEnglishTexts(holder->engine());
        } else {
            app::testing::useTexts(holder->engine(), language);
        }
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{pictures});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
        vm = std::make_unique<RecordingVM>(state);
        holder->engine().rootContext()->setContextProperty(QStringLiteral("testVm"), vm.get());
        ASSERT_TRUE(holder->load(qml)) << holder->errors().toStdString();
        settleAll();
    }
    void openScreen(QSize size, const VPNUIState& state)
    {
        open(size, state, R"(import QtQuick
            import Tanvex.Ui.Vpn
            Item { VPNScreen { objectName: "screen"; anchors.fill: parent; vm: testVm } })");
    }
    void setState(const VPNUIState& state)
    {
        vm->setStateValue(state);
        settleAll();
    }
    // Lets the pictures load (off the main thread) and the animations end.
    void settleAll(qint64 ms = 2000)
    {
        for (int i = 0; i < 4; ++i) {
            clock->advanceBy(ms / 4);
            (void)scene().grab();
            (void)common::images::testing::waitForPictures(scene().root());
        }
    }
    common::presentation::testing::QmlTestScene& scene() { return *holder; }
    QQuickItem* item(const char* name)
    {
        QQuickItem* found = scene().find(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The item's rectangle in window coordinates.
    QRectF rectOf(const char* name)
    {
        QQuickItem* i = item(name);
        return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    }
    QImage shot(const char* fileName)
    {
        QImage image = scene().grab();
        scene().save(image, QString::fromLatin1(fileName));
        return image;
    }

    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<RecordingVM> vm;
    std::unique_ptr<common::presentation::testing::QmlTestScene> holder;
};

// Colour distance (red, green and blue summed).
inline int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace tanvex::app::ui::vpn::testing
