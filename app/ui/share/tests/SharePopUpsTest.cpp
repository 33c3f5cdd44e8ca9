/*
 * Shows the two share pop-ups in a real QML scene and checks their geometry, texts, animation and
 * clicks. For the QR pop-up the codes are really drawn, and zbar reads them back both from the PNG
 * bytes and from the grabbed picture. For the instructions pop-up a recording view model stands in
 * for the real one, noting the actions it gets and publishing the states a test gives it. Each
 * fixture's open() loads the scene before a test looks at it.
 */
#include "app/navigation/popup/PopUpRecords.h"
#include "app/ui/share/instructions/ShareInstructionsBody.h"
#include "app/ui/share/QRCodeRequest.h"
#include "app/ui/share/instructions/ShareInstructionsVM.h"
#include "app/ui/share/tests/ShareScreenFixture.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/presentation/theme/AppColors.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <zbar.h>

namespace tanvex::app::ui::share {
namespace {

using common::presentation::AppColors;
using common::presentation::Callback;

// The platform utilities that draw real codes, counting the requests; a request waits for `gate`
// when one is set, and `fail` makes none.
class CountingCodes final : public common::utils::AppUtils {
public:
    int requests = 0;
    bool fail = false;
    // Null lets requests straight through. It has to be set before open(), which decides by it
    // whether to wait for the code.
    std::shared_ptr<common::coroutines::CompletableSignal> gate;
    common::utils::AppUtilsImpl real{nullptr};

    common::Result<QImage> bitmapFrom(const QByteArray& b) override { return real.bitmapFrom(b); }
    void copyText(const QString&) override {}
    std::optional<QString> countryNameForLocale(const QString&, const QString&) override { return std::nullopt; }
    common::coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString qr) override
    {
        // Counted before the gate and the failure, so a request that is held back or comes to
        // nothing still shows in the total.
        ++requests;
        if (gate) {
            co_await gate->wait();
        }
        if (fail) {
            co_return std::nullopt;
        }
        co_return co_await real.qrCodeBytes(qr);
    }
    common::coroutines::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    QString stringFormattedWithArgs(const QString& s, const QVariantList& a) override
    {
        return real.stringFormattedWithArgs(s, a);
    }
    common::coroutines::Task<std::optional<QByteArray>> unzip(QByteArray) override { co_return std::nullopt; }
};

// The bytes of every QR code zbar finds in `image`, taken as they are stored.
QList<QByteArray> decodeQr(const QImage& image)
{
    // One byte per pixel, the layout announced to zbar below.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        // QImage pads each row to a multiple of four bytes, so only the first width() bytes are
        // taken: a row 21 pixels wide occupies 24 bytes, and the 3 spare ones would shift the
        // following rows.
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    }
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // ZBAR_NONE addresses the symbologies as a whole, so this switches them off and the next line
    // brings back QR alone. In the other order nothing would be left on.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Without the binary setting zbar may convert the text between character sets, and the
    // comparison with the link's UTF-8 bytes would no longer be exact.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    zbar::zbar_image_t* frame = zbar::zbar_image_create();
    zbar::zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame, static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()));
    // With no cleanup handler zbar neither copies nor frees the pixels, so `pixels` must live
    // until the frame is destroyed.
    zbar::zbar_image_set_data(frame, pixels.constData(), static_cast<unsigned long>(pixels.size()), nullptr);
    QList<QByteArray> found;
    // Zero means nothing was found and a negative number an error; both give an empty list.
    if (zbar::zbar_scan_image(scanner, frame) > 0) {
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(frame); s; s = zbar::zbar_symbol_next(s)) {
            // Copied with its length because the symbol's data belongs to the frame, which is
            // destroyed before the function returns.
            found.append(QByteArray(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s))));
        }
    }
    zbar::zbar_image_destroy(frame);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

// Holds a two-byte and a three-byte UTF-8 character and a space, so that a code drawn from a lossy
// encoding would not read back equal. The space also ends the last hex escape, which would
// otherwise take in the digit 1.
const QString Link =
    QString::fromUtf8("https://tanvex.test/invite?source=Referral&platform=MacOS&inviteCode=\xC3\xA9\xE7\xA0\x81 1");

TEST(QrCodeTest, TheCodeOfALinkWithNonAsciiCharactersDecodesBackExactly)
{
    common::coroutines::ScopedVirtualClock clock;
    common::utils::AppUtilsImpl utils(nullptr);
    const std::optional<QByteArray> png = common::coroutines::runTest(*clock, utils.qrCodeBytes(Link));
    ASSERT_TRUE(png.has_value());
    QImage image;
    ASSERT_TRUE(image.loadFromData(*png, "PNG"));
    EXPECT_EQ(decodeQr(image), QList<QByteArray>{Link.toUtf8()});
}

// Loads the pop-up over a scrim with no view model, then hands it the QR record, whose callback
// counts dismissals and whose utilities are the counting ones.
class QrPopUpTest : public testing::ShareSceneTest {
protected:
    void open(QSize size = {400, 800})
    {
        loadScene(size, R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Share
            Rectangle {
                color: AppColors.bg1
                property var qr
                Rectangle { objectName: "scrim"; anchors.fill: parent; color: AppColors.black2; opacity: 0.8 }
                ShareLinkQRPopUp { objectName: "popUp"; anchors.centerIn: parent; vm: parent.qr }
            })");
        scene().root()->setProperty("qr", QVariant::fromValue(
                                              navigation::QR(Link, Callback([this] { ++dismissals; }), codes)));
        // With a gate set the request cannot finish yet and the wait would run into its limit;
        // such a test completes the gate and waits for itself.
        if (!codes->gate) {
            waitForTheCode();
        }
        settleAll();
    }
    // The code is made off the main thread: until its request has finished.
    void waitForTheCode()
    {
        // The request object lives inside the pop-up, so it is looked up by type under the scene's
        // root.
        auto* request = scene().root()->findChild<QRCodeRequest*>();
        ASSERT_NE(request, nullptr);
        // Moving the virtual clock does not finish work on another thread, so real events are
        // processed until the request reports its end.
        ASSERT_TRUE(common::coroutines::processEventsUntil([&] { return request->finished(); }, 10'000));
        scene().processEvents();
    }
    QQuickItem* panel() { return scene().find("shareQrPanel"); }

    std::shared_ptr<CountingCodes> codes = std::make_shared<CountingCodes>();
    int dismissals = 0;
};

TEST_F(QrPopUpTest, TheSquarePanelShowsTheCodeWith52DpMarginsAndItScansAsTheLink)
{
    // A failed ASSERT inside a helper returns from the helper alone; this wrapper stops the test
    // too, before it uses a scene that is not ready.
    ASSERT_NO_FATAL_FAILURE(open());
    const QImage image = scene().grab();
    scene().save(image, QStringLiteral("share_qr.png"));

    ASSERT_TRUE(panel()->isVisible());
    const QRectF p = sceneRect(panel());
    EXPECT_DOUBLE_EQ(p.width(), p.height()) << "square";
    // In the window 400 wide the panel is 400 - 48 = 352, and the code 352 - 104 = 248, which
    // leaves 52 on each side.
    EXPECT_DOUBLE_EQ(p.width(), 400 - 48) << "the pop-up panel's width";
    const QRectF code = sceneRect(scene().find("shareQrImage"));
    EXPECT_DOUBLE_EQ(code.width(), p.width() - 104);
    EXPECT_DOUBLE_EQ(code.height(), code.width());
    EXPECT_DOUBLE_EQ(code.left() - p.left(), 52);
    EXPECT_DOUBLE_EQ(p.right() - code.right(), 52);
    EXPECT_NEAR(code.center().y(), p.center().y(), 0.5);
    // The modules are drawn sharp: only black and white inside the code.
    const QColor inside = image.pixelColor(code.center().toPoint());
    EXPECT_TRUE(inside == QColor(Qt::black) || inside == QColor(Qt::white)) << inside.name().toStdString();
    // The rounded corner shows the panel behind it.
    EXPECT_NE(image.pixelColor(int(code.left()), int(code.top())), QColor(Qt::white));

    // Item rectangles are in logical units and the grabbed picture in device pixels: at a ratio of
    // 2 the 248 wide code covers 496 pixels.
    const double dpr = scene().window().effectiveDevicePixelRatio();
    const QImage drawn = image.copy(QRectF(code.topLeft() * dpr, code.size() * dpr).toRect());
    // Reads the code as it is painted, so scaling or corner rounding that spoiled it would show
    // here even though the PNG itself is good.
    EXPECT_EQ(decodeQr(drawn), QList<QByteArray>{Link.toUtf8()}) << "a phone reads the link";
    EXPECT_EQ(codes->requests, 1);
}

TEST_F(QrPopUpTest, OnlyTheScrimShowsUntilTheCodeIsReadyThenThePanelFadesAndGrowsIn)
{
    codes->gate = std::make_shared<common::coroutines::CompletableSignal>();
    ASSERT_NO_FATAL_FAILURE(open());
    QQuickItem* popUp = scene().find("popUp");
    // The pop-up takes up no width while there is no code, so no empty panel appears over the
    // scrim.
    EXPECT_EQ(popUp->width(), 0);
    EXPECT_FALSE(panel()->isVisible());

    codes->gate->complete();
    ASSERT_NO_FATAL_FAILURE(waitForTheCode());
    // The frames below add up at 16 ms each: 1 + 4 make 80 ms, 8 more make 208 ms and the last 10
    // make 368 ms, by which time the animation must be over.
    frames(1);
    ASSERT_TRUE(panel()->isVisible());
    frames(4); // 80 ms: still waiting its 90 ms
    EXPECT_LT(panel()->opacity(), 0.05);
    EXPECT_LT(panel()->scale(), 0.93);
    frames(8); // 208 ms
    // 208 ms is 118 ms past the delay, so both values must lie strictly between start and end; the
    // loose bounds leave the exact easing curve open.
    EXPECT_GT(panel()->opacity(), 0.3);
    EXPECT_LT(panel()->opacity(), 1);
    EXPECT_GT(panel()->scale(), 0.92);
    EXPECT_LT(panel()->scale(), 1);
    frames(10);
    EXPECT_EQ(panel()->opacity(), 1);
    EXPECT_EQ(panel()->scale(), 1);
}

TEST_F(QrPopUpTest, WithoutACodeNothingButTheScrimShows)
{
    // The request still finishes, only without bytes, so open() can wait for it as usual.
    codes->fail = true;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(scene().find("popUp")->width(), 0);
    // The failed request is not repeated.
    EXPECT_EQ(codes->requests, 1);
}

TEST_F(QrPopUpTest, TheCloseButtonDismissesAndAResizeMakesNoNewCode)
{
    ASSERT_NO_FATAL_FAILURE(open());
    scene().window().resize(700, 900);
    settleAll();
    // The existing picture is fitted to the new size; asking again would raise the count to 2.
    EXPECT_EQ(codes->requests, 1);
    const QRectF p = sceneRect(panel());
    EXPECT_DOUBLE_EQ(p.width(), p.height()) << "square whatever the width";
    scene().click(scene().find("shareQrClose"));
    EXPECT_EQ(dismissals, 1);
}

// --- the share instructions ---

TEST(ShareInstructionsBodyTest, TheCodeIsHighlightedAtItsLastPlaceInTheSecondStepOnly)
{
    const QColor accent = AppColors::Default.accent1.toQColor();
    // The code "12" stands in the intro, in step 1 and twice in step 2, so a search over the whole
    // body or for the first match would mark the wrong place.
    const StyledText body = shareInstructionsBody(QStringLiteral("Intro 12"), QStringLiteral("1. Step 12"),
                                                  QStringLiteral("2. Code 12 is 12"), QStringLiteral("3. Done"),
                                                  QStringLiteral("12"), accent);
    EXPECT_EQ(body.text, "Intro 12\n\n1. Step 12\n\n2. Code 12 is 12\n\n3. Done");
    ASSERT_EQ(body.spans.size(), 1U);
    // Adding 3 skips "is ", which leads to the second "12" of step 2, at offset 36 in the whole
    // body.
    EXPECT_EQ(body.spans[0].start, body.text.indexOf(u"is 12") + 3);
    EXPECT_EQ(body.spans[0].length, 2);
    EXPECT_EQ(body.spans[0].color, accent);

    EXPECT_TRUE(
        shareInstructionsBody(u"a"_qs, u"b"_qs, u"2. Enter my code"_qs, u"c"_qs, u"12"_qs, accent).spans.empty())
        << "a translation without the placeholder shows no code and no highlight";
    EXPECT_TRUE(shareInstructionsBody(u"a"_qs, u"b"_qs, u"2. x"_qs, u"c"_qs, QString(), accent).spans.empty());
}

// Shows the instructions pop-up with a view model that the fixture owns and QML reaches through a
// raw pointer, so the scene has to go before the view model does.
class ShareInstructionsUITest : public testing::ShareSceneTest {
protected:
    ~ShareInstructionsUITest() override
    {
        // Members of this class would be destroyed before those of its base, which would leave the
        // scene's bindings with a dead view model. So the scene is dropped first, then the
        // deletions Qt has put off are carried out, since no event loop is running to do it, and
        // the view model goes last.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.reset();
    }
    void open(ShareInstructionsState state)
    {
        // Made before the scene because the callback below puts its address into the QML context,
        // which does not take ownership.
        vm = std::make_unique<Recording>(std::move(state));
        loadScene({400, 800}, R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Share.Instructions
            Rectangle {
                color: AppColors.bg1
                Rectangle { anchors.fill: parent; color: AppColors.black2; opacity: 0.8 }
                ShareInstructionsPopUp { objectName: "popUp"; anchors.centerIn: parent; vm: instructionsVM }
            })",
                  {}, [this](testing::QmlTestScene& s) {
                      s.engine().rootContext()->setContextProperty("instructionsVM", vm.get());
                  });
    }
    QString text(const char* name) { return scene().find(name)->property("text").toString(); }

    // Keeps each action as its text and changes no state in answer, so what the pop-up shows
    // depends only on the state given at the start and on show().
    class Recording final : public ShareInstructionsVM {
    public:
        explicit Recording(ShareInstructionsState state) : ShareInstructionsVM(common::component::contextStub(), state)
        {
        }
        void sendAction(ShareInstructionsAction action) override { actions.append(toString(action)); }
        // Does what the real view model does after handling an action: it publishes a new state
        // for the bindings to pick up.
        void show(ShareInstructionsState state) { setStateValue(std::move(state)); }
        QStringList actions;
    };
    std::unique_ptr<Recording> vm;
};

TEST_F(ShareInstructionsUITest, TheGuideForAFriendWithTheCodeInAccentAndBothButtons)
{
    ASSERT_NO_FATAL_FAILURE(
        open({QStringLiteral("https://tanvex.test/i?inviteCode=123456"), QStringLiteral("123456"), false}));
    scene().save(scene().grab(), QStringLiteral("share_instructions.png"));

    EXPECT_EQ(text("shareInstructionsTitle"), "Instruction for a friend");
    const QString body = text("shareInstructionsBody");
    // The body is rich text: line breaks appear as <br> and the code sits in a span with the
    // accent colour. The comparison stops after the opening words of step 3, so the rest of that
    // step is not fixed here.
    EXPECT_TRUE(
        body.startsWith(u"Follow these simple steps to get your free membership:<br><br>1. Copy my exclusive "
                        u"invite link and paste it to your browser.<br><br>2. Enter my invite code when signing "
                        u"up: <span style=\"color:#fa3b1e\">123456</span><br><br>3. Download the app"))
        << body.toStdString();
    // The state does carry a link, so its absence shows that the pop-up leaves it out on purpose
    // of the displayed guide.
    EXPECT_FALSE(body.contains(u"https://")) << "the link is only in what is shared";
    EXPECT_EQ(scene().find("shareInstructionsShare")->property("text").toString(), "Share with one click");
    EXPECT_EQ(scene().find("shareInstructionsCopy")->property("text").toString(), "Copy invitation guide");
    // The buttons: 48 high, 24 inside the panel's sides, 12 apart, 24 above the panel's bottom.
    const QRectF panel = sceneRect(scene().find("popUp"));
    // The item found by name can be larger than the button drawn, so the margins are measured on
    // its inner "buttonBody"; exactly one is required before it is used.
    const auto bodies = scene().find("shareInstructionsCopy")->findChildren<QQuickItem*>(QStringLiteral("buttonBody"));
    ASSERT_EQ(bodies.size(), 1);
    const QRectF copy = sceneRect(bodies.first());
    EXPECT_DOUBLE_EQ(copy.height(), 48);
    EXPECT_DOUBLE_EQ(copy.left() - panel.left(), 24);
    EXPECT_DOUBLE_EQ(panel.bottom() - copy.bottom(), 24);
    EXPECT_TRUE(scene().find("shareInstructionsIcon")->isVisible());
}

TEST_F(ShareInstructionsUITest, EachButtonSendsItsActionAndTheCopyLabelFollowsCopied)
{
    ASSERT_NO_FATAL_FAILURE(open({QStringLiteral("https://l"), QStringLiteral("42"), false}));
    scene().click(scene().find("shareInstructionsCopy"));
    scene().click(scene().find("shareInstructionsShare"));
    scene().click(scene().find("shareInstructionsClose"));
    EXPECT_EQ(vm->actions, (QStringList{"CopyInvitationText", "ShareInvitation", "Close"}));

    // The clicks alone leave the label as it was, because the recording view model keeps its
    // state; this plays the answer to a successful copy.
    vm->show({QStringLiteral("https://l"), QStringLiteral("42"), true});
    settleAll();
    EXPECT_EQ(scene().find("shareInstructionsCopy")->property("text").toString(), "Guide copied");
    scene().click(scene().find("shareInstructionsCopy"));
    // One press came before the guide was marked copied and one after, so the button stays active
    // in both states.
    EXPECT_EQ(vm->actions.count("CopyInvitationText"), 2) << "further presses keep sending";
}

} // namespace
} // namespace tanvex::app::ui::share
