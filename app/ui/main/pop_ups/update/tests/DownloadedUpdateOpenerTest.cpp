/*
 * Runs the opener over a table of downloads and offers, with callbacks that note what they were
 * given instead of opening anything. Each case is checked twice: by the value open() returns, and
 * by the list of calls, which shows that at most one thing was opened. A real file in a temporary
 * directory backs the case in which the download exists.
 */
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"

#include "tests/support/CaseText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

using Opened = DownloadedUpdateOpener::Opened;
using common::remote_config::InAppUpdateModel;

TEST(DesktopDownloadedUpdateOpenerTest, OpensTheVerifiedDownloadsFolderElseTheOffersWebPage)
{
    QTemporaryDir dir;
    const QString download = dir.filePath(QStringLiteral("Tanvex-2.0.0.tar.gz"));
    {
        // The inner block closes the file before the cases run; it has to exist on disk, because
        // the opener checks the path with QFileInfo::isFile().
        QFile file(download);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("update");
    }
    const auto offer = [](const char* link) {
        return std::optional<InAppUpdateModel>(InAppUpdateModel{InAppUpdateModel::InAppUpdateMethod::Regular,
                                                                QString::fromLatin1(link), QStringLiteral("2.0.0")});
    };
    // The second and third cases end at the page for different reasons: one has no path, the other
    // a path to a file that was never written.
    const struct {
        const char* name;
        std::optional<QString> verified;
        std::optional<InAppUpdateModel> offer;
        Opened expected;
        QString opened; // "" when nothing
    } cases[] = {
        {"a verified download: its folder", download, offer("https://example.test/download"), Opened::DownloadFolder,
         QStringLiteral("folder ") + dir.path()},
        {"no download: the page", std::nullopt, offer("https://example.test/download"), Opened::OfferPage,
         QStringLiteral("https://example.test/download")},
        {"a download that is gone: the page", dir.filePath(QStringLiteral("gone.bin")),
         offer("http://example.test/download"), Opened::OfferPage, QStringLiteral("http://example.test/download")},
        {"a page that is no web page", std::nullopt, offer("file:///etc/passwd"), Opened::Nothing, QString()},
        {"a page that is not a link", std::nullopt, offer("javascript:alert(1)"), Opened::Nothing, QString()},
        {"nothing at all", std::nullopt, std::nullopt, Opened::Nothing, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList opened;
        // Both callbacks return true, so the result depends on the path and link checks alone.
        DesktopDownloadedUpdateOpener opener([&] { return c.verified; },
                                             [&](const QString& folder) {
                                                 opened.append(QStringLiteral("folder ") + folder);
                                                 return true;
                                             },
                                             [&](const QUrl& url) {
                                                 opened.append(url.toString());
                                                 return true;
                                             });
        EXPECT_EQ(opener.open(c.offer), c.expected);
        // Comparing whole lists catches a second opening: with both a download and an offer, the
        // folder has to be the sole entry.
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList({c.opened}));
    }
}

} // namespace
} // namespace tanvex::app
