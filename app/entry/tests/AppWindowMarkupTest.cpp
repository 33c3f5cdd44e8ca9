// The program's window offscreen against the local fake service, with a remote configuration
// whose every text holds markup: an image from a local beacon, an underline and a colour. Every
// screen draws those texts literally, as plain text, and nothing is fetched from the beacon: the
// main screen (its banner), the menu (its rows and the configuration's own rows), the FAQ and the
// sign-in form. The pictures go to the test's output folder: look at them.
#include "app/entry/tests/ProgramWindowBed.h"
#include "app/ui/menu/viewmodels/MenuVM.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace tanvex::app::entry {
namespace {

using common::coroutines::processEventsUntil;

using testing::findItem;
using testing::kLimitMs;

// Text formats of a QML Text (Text.PlainText, Text.RichText).
constexpr int kPlainText = 0;

// Every text item under `from` (QML's Text and what derives from it).
void collectTexts(QQuickItem* from, QList<QQuickItem*>& out)
{
    if (from->inherits("QQuickText")) {
        out.append(from);
    }
    for (QQuickItem* child : from->childItems()) {
        collectTexts(child, out);
    }
}

// The keys of a text bundle (JSON: key -> text, or key -> {language: text}).
QStringList bundleKeys(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object().keys();
}

// Counts the connections it is offered; answers none.
class Beacon {
public:
    Beacon()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
    }
    // The markup of one text: `key` underlined in a colour of its own, then an image of the beacon.
    [[nodiscard]] QString markup(const QString& key) const
    {
        return QStringLiteral("<u><font color=\"#00ff00\">%1</font></u><img src=\"http://127.0.0.1:%2/%1.png\">")
            .arg(key)
            .arg(m_server.serverPort());
    }
    int connections = 0;

private:
    QTcpServer m_server;
};

class AppWindowMarkupTest : public testing::ProgramWindowBed {
protected:
    // Whether a text item of the window holds `text`.
    bool shows(const QString& text) const
    {
        QList<QQuickItem*> texts;
        collectTexts(window()->contentItem(), texts);
        return std::any_of(texts.begin(), texts.end(),
                           [&](QQuickItem* item) { return item->property("text").toString() == text; });
    }
    // What the window's texts show now: the plain ones that show markup literally, and every
    // other one that holds markup unescaped (a fault).
    void lookAtTheTexts(const QString& where)
    {
        QList<QQuickItem*> texts;
        collectTexts(window()->contentItem(), texts);
        for (QQuickItem* text : texts) {
            const QString shown = text->property("text").toString();
            const bool markup = shown.contains(QStringLiteral("<u>")) || shown.contains(QStringLiteral("<img"));
            if (!markup) {
                continue;
            }
            if (text->property("textFormat").toInt() == kPlainText) {
                literal.insert(shown);
            } else {
                ADD_FAILURE() << where.toStdString() << ": a text reads markup: " << text->objectName().toStdString()
                              << " " << shown.toStdString();
            }
        }
    }

    QSet<QString> literal;
};

TEST_F(AppWindowMarkupTest, TextsOfTheConfigurationThatHoldMarkupAreShownLiterallyAndFetchNothing)
{
    const testbed::TestbedIdentity testbedIdentity;
    testbed::FakeService service({.servers = 20,
                                  .arguments = {QStringLiteral("--config-app-name"), QStringLiteral("tanvex_main"),
                                                QStringLiteral("--no-auto-registration")}});
    ASSERT_TRUE(service.ready());
    Beacon beacon;

    // The service's configuration with markup in every text: the overrides of every text of the
    // program's bundles, the banner's text and button, the menu's own rows.
    QJsonObject config = QJsonDocument::fromJson(service.control("GET", QStringLiteral("/config"))).object();
    ASSERT_FALSE(config.isEmpty());
    const QString source = qEnvironmentVariable("TANVEX_SOURCE_DIR");
    const QStringList keys = bundleKeys(source + QStringLiteral("/app/resources/texts/en.json")) +
                             bundleKeys(source + QStringLiteral("/common/presentation/text/bundle/common_texts.json"));
    ASSERT_GT(keys.size(), 100);
    QJsonObject overrides;
    for (const QString& key : keys) {
        overrides[key] =
            QJsonObject{{QStringLiteral("en"), beacon.markup(key)}, {QStringLiteral("zh"), beacon.markup(key)}};
    }
    config[QStringLiteral("override_strings")] = overrides;
    QJsonArray banners = config[QStringLiteral("banners")].toArray();
    for (qsizetype i = 0; i < banners.size(); ++i) {
        QJsonObject banner = banners[i].toObject();
        QJsonObject data = banner[QStringLiteral("data")].toObject();
        if (data.contains(QStringLiteral("text"))) {
            data[QStringLiteral("text")] = QJsonObject{{QStringLiteral("en"), beacon.markup(QStringLiteral("banner"))}};
            data[QStringLiteral("button")] =
                QJsonObject{{QStringLiteral("en"), beacon.markup(QStringLiteral("banner_button"))}};
        }
        banner[QStringLiteral("data")] = data;
        banners[i] = banner;
    }
    config[QStringLiteral("banners")] = banners;
    QJsonArray rows = config[QStringLiteral("menu_extra_options")].toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        row[QStringLiteral("text")] =
            QJsonObject{{QStringLiteral("en"), beacon.markup(QStringLiteral("menu_row_%1").arg(i))}};
        rows[i] = row;
    }
    config[QStringLiteral("menu_extra_options")] = rows;
    ASSERT_FALSE(service.control("POST", QStringLiteral("/config"), QJsonDocument(config).toJson()).isEmpty());

    startProgram(service);

    // The main screen, its banner with the configuration's text.
    ASSERT_TRUE(waitFor(QStringLiteral("connectButton"))) << "no main screen";
    ASSERT_NE(rootVM(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return shows(beacon.markup(QStringLiteral("banner"))); }, kLimitMs))
        << "no banner with the configuration's text";
    pause(1500);
    if (rootVM()->popUpObject()) {
        rootVM()->closePopUp();
        pause(800);
    }
    lookAtTheTexts(QStringLiteral("main screen"));
    shoot(QStringLiteral("markup_1_main"));

    // The menu: its rows, the configuration's own ones among them.
    auto* menu = qobject_cast<ui::menu::MenuVM*>(rootVM()->menuVMObject());
    ASSERT_NE(menu, nullptr);
    click(findItem(find(QStringLiteral("toolbarLeading")), QStringLiteral("toolbarButton")));
    ASSERT_TRUE(processEventsUntil([&] { return menu->isDrawerOpen(); }, 5000)) << "the menu does not open";
    pause(800);
    lookAtTheTexts(QStringLiteral("menu"));
    shoot(QStringLiteral("markup_2_menu"));
    EXPECT_TRUE(literal.contains(beacon.markup(QStringLiteral("menu_row_0"))));
    EXPECT_TRUE(literal.contains(beacon.markup(QStringLiteral("menu_faq"))));

    // The FAQ. The drawer's rows may come a frame after the drawer on a busy machine.
    ASSERT_TRUE(waitFor(QStringLiteral("menuOption_Faq"))) << "no FAQ row in the menu";
    click(find(QStringLiteral("menuOption_Faq")));
    ASSERT_TRUE(waitFor(QStringLiteral("faqList"), 10'000)) << "no FAQ";
    pause(1200);
    lookAtTheTexts(QStringLiteral("FAQ"));
    shoot(QStringLiteral("markup_3_faq"));
    EXPECT_TRUE(literal.contains(beacon.markup(QStringLiteral("faq_title_1"))));
    click(findItem(find(QStringLiteral("toolbarLeading")), QStringLiteral("toolbarButton")));
    ASSERT_TRUE(waitFor(QStringLiteral("connectButton"), 10'000)) << "back does not lead to the main screen";
    pause(800);

    // The sign-in form.
    click(findItem(find(QStringLiteral("toolbarLeading")), QStringLiteral("toolbarButton")));
    ASSERT_TRUE(processEventsUntil([&] { return menu->isDrawerOpen(); }, 5000));
    pause(600);
    ASSERT_TRUE(waitFor(QStringLiteral("menuOption_SignIn"))) << "no sign-in row in the menu";
    click(find(QStringLiteral("menuOption_SignIn")));
    ASSERT_TRUE(waitFor(QStringLiteral("authTabs"), 10'000)) << "no sign-in form";
    pause(1200);
    lookAtTheTexts(QStringLiteral("sign-in form"));
    shoot(QStringLiteral("markup_4_sign_in"));

    // Shown as written, and the beacon was never asked for a picture.
    EXPECT_GE(literal.size(), 10);
    EXPECT_EQ(beacon.connections, 0);

    endProgram();
}

} // namespace
} // namespace tanvex::app::entry
