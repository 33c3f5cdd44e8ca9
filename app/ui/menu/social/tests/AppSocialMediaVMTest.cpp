/*
 * Runs an AppSocialMediaVM against recording fakes on a virtual clock and checks its links, its QR
 * picture and its copy, open and dismiss actions. Each test that needs an instance builds a Bed,
 * which owns the scope and the fakes handed to the view model. The QR fake holds its answer behind
 * a gate, so a test can look at the state while the picture is pending, then complete the gate and
 * call later() to let the waiting work run.
 */
#include "app/ui/menu/social/AppSocialMediaVM.h"

#include "app/navigation/testing/NavigationFakes.h"
#include "app/ui/menu/testing/MenuFakes.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/CaseText.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tanvex::app::ui::menu {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using common::images::ImageBytes;
using common::images::ImageData;
using common::images::ImageResource;
using Type = AppSocialMediaVM::Type;

// Makes the QR code of a text once `gate` opens: `png`, or nothing; records the texts asked for.
class GatedQrAppUtils final : public common::utils::AppUtils {
public:
    std::optional<QByteArray> png;
    std::shared_ptr<co::CompletableSignal> gate = std::make_shared<co::CompletableSignal>();
    QStringList asked;
    QStringList copied;

    [[nodiscard]] common::Result<QImage> bitmapFrom(const QByteArray&) override
    {
        return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    void copyText(const QString& text) override { copied.append(text); }
    [[nodiscard]] std::optional<QString> countryNameForLocale(const QString&, const QString&) override
    {
        return std::nullopt;
    }
    co::Task<std::optional<QByteArray>> qrCodeBytes(QString qr) override
    {
        // Recorded before the wait, so a test can check the requested text while the picture is
        // still pending.
        asked.append(qr);
        co_await gate->wait();
        // The field is read after the gate opens, so the answer is whatever png holds at that
        // moment; nullopt plays the case where no code could be made.
        co_return png;
    }
    co::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    [[nodiscard]] QString stringFormattedWithArgs(const QString& s, const QVariantList&) override { return s; }
    co::Task<std::optional<QByteArray>> unzip(QByteArray) override { co_return std::nullopt; }
};

struct Bed {
    // The body runs before any member is destroyed, so the scope is cancelled while the clock and
    // the fakes still exist.
    ~Bed() { scope.cancel(); }
    std::shared_ptr<AppSocialMediaVM> make(Type type)
    {
        // The dismiss callback keeps a bare pointer to this Bed, so the Bed must outlive every
        // call of it; the tests declare it before the view model.
        return makeAppSocialMediaVM(type, common::presentation::Callback([this] { ++dismissed; }), browser, appUtils,
                                    snackBars.manager, scope);
    }
    void later(qint64 ms)
    {
        clock->advanceBy(ms);
        // Settling follows the move of the clock, so later(0) passes no time but still runs the
        // work that is ready.
        co::settle(*clock);
    }

    co::ScopedVirtualClock clock;
    co::CoroutineScope scope = co::CoroutineScope::create(true);
    std::shared_ptr<nt::FakeExternalBrowser> browser = std::make_shared<nt::FakeExternalBrowser>();
    std::shared_ptr<GatedQrAppUtils> appUtils = std::make_shared<GatedQrAppUtils>();
    testing::RecordedSnackBars snackBars;
    int dismissed = 0;
};

TEST(AppSocialMediaVMTest, EachChannelHasItsHttpsLinkAndItsOwnPicture)
{
    EXPECT_EQ(AppSocialMediaVM::link(Type::Telegram), QStringLiteral("https://t.me/TanvexVPN"));
    EXPECT_EQ(AppSocialMediaVM::link(Type::Twitter), QStringLiteral("https://twitter.com/TanvexVPN"));
    EXPECT_EQ(AppSocialMediaVM::image(Type::Telegram),
              ImageData(ImageResource{QStringLiteral("qr_telegram"), QStringLiteral("common_xpl")}));
    EXPECT_EQ(AppSocialMediaVM::image(Type::Twitter),
              ImageData(ImageResource{QStringLiteral("qr_twitter"), QStringLiteral("common_xpl")}));
}

TEST(AppSocialMediaVMTest, TheQrPictureIsEmptyUntilMadeThenTheCodeOfTheLinkOrTheChannelsOwnPicture)
{
    // The lengths count bytes: 0x89, "PNG", a space and "telegram" make 1 + 3 + 1 + 8 = 13, and
    // "twitter" is one shorter.
    const struct {
        const char* name;
        Type type;
        std::optional<QByteArray> png;
    } cases[] = {
        {"Telegram, a code", Type::Telegram, QByteArray("\x89PNG telegram", 13)},
        {"Twitter, a code", Type::Twitter, QByteArray("\x89PNG twitter", 12)},
        {"Telegram, no code", Type::Telegram, std::nullopt},
        {"Twitter, no code", Type::Twitter, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Bed for each case, because a gate completed by the case before would leave no
        // pending state to look at.
        Bed bed;
        bed.appUtils->png = c.png;
        const auto vm = bed.make(c.type);
        QSignalSpy changes(vm.get(), &AppSocialMediaVM::qrCodeChanged);
        // A whole virtual second passes with the gate shut, so the picture is missing because of
        // the gate and not for want of time.
        bed.later(1000);
        EXPECT_EQ(vm->type(), c.type);
        EXPECT_EQ(vm->qrCode().value(), std::nullopt) << "empty while the code is being made";
        EXPECT_FALSE(vm->qrCodeVariant().isValid());
        EXPECT_EQ(bed.appUtils->asked, QStringList{AppSocialMediaVM::link(c.type)}) << "the code of exactly the link";

        bed.appUtils->gate->complete();
        bed.later(0);
        const ImageData expected = c.png ? ImageData(ImageBytes{std::vector<std::int8_t>(c.png->begin(), c.png->end())})
                                         : AppSocialMediaVM::image(c.type);
        EXPECT_EQ(vm->qrCode().value(), expected);
        EXPECT_EQ(changes.count(), 1) << "QML hears of the picture once";
    }
}

TEST(AppSocialMediaVMTest, ThePictureIsStillMadeWhenThePopUpClosedFirst)
{
    Bed bed;
    bed.appUtils->png = QByteArray("\x89PNG", 4);
    auto vm = bed.make(Type::Telegram);
    // The stream handle is kept apart from the view model, so its value can still be read after
    // the reset below.
    const co::StateFlow<std::optional<ImageData>> qr = vm->qrCode();
    vm.reset();
    bed.appUtils->gate->complete();
    bed.later(0);
    EXPECT_TRUE(qr.value().has_value());
}

TEST(AppSocialMediaVMTest, CopyPutsTheGivenTextOnTheClipboardAndSaysCopiedOpenOpensTheLinkDismissDismisses)
{
    Bed bed;
    const auto vm = bed.make(Type::Twitter);
    vm->onCopyClick(QStringLiteral("@TanvexVPN"));
    vm->onOpenClick();
    vm->onOpenClick();
    bed.later(5000);
    EXPECT_EQ(bed.appUtils->copied, QStringList{QStringLiteral("@TanvexVPN")}) << "the handle shown, not the link";
    EXPECT_EQ(bed.snackBars.shown, QStringList{QStringLiteral("copied")});
    // Two taps give two entries: opening the link is not limited to once.
    EXPECT_EQ(bed.browser->urls, QStringList({QStringLiteral("https://twitter.com/TanvexVPN"),
                                              QStringLiteral("https://twitter.com/TanvexVPN")}));
    // Neither copying nor opening closes the pop-up; the count moves only with onDismiss.
    EXPECT_EQ(bed.dismissed, 0);
    vm->onDismiss();
    EXPECT_EQ(bed.dismissed, 1);
}

} // namespace
} // namespace tanvex::app::ui::menu
