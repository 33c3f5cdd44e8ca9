// Turns picture files "<key>.<svg|png|jpg|jpeg>" into the app's stored image files:
//
//   tanvex_app_image_pack <output folder> <picture>...
//
// Each picture becomes <output folder>/<resourceFileName(key)>: the filler block the image loader
// skips (ResourceImageLoader::IgnoredBytesCount bytes, the same fixed pseudo-random bytes in
// every file, so that builds are reproducible), the type byte (1 SVG, 2 PNG, 3 JPEG), then the
// picture file unchanged. <output folder>/stored_images.qrc lists them under
// "/<app resource package>files/" for rcc.
#include "app/resources/AppResourceRoot.h"
#include "common/core/utils/ResourceFileName.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/presentation/images/ResourceImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <optional>
#include <random>

namespace {

using tanvex::common::images::ResourceImageLoader;
using tanvex::common::utils::resourceFileName;

std::optional<char> typeByteOf(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QStringLiteral("svg")) {
        return char(1);
    }
    if (s == QStringLiteral("png")) {
        return char(2);
    }
    if (s == QStringLiteral("jpg") || s == QStringLiteral("jpeg")) {
        return char(3);
    }
    return std::nullopt;
}

QByteArray filler()
{
    std::minstd_rand engine(0x7a11u);
    QByteArray out(ResourceImageLoader::IgnoredBytesCount, '\0');
    for (char& c : out) {
        c = static_cast<char>(engine() & 0xff);
    }
    return out;
}

// Whole or not at all: a build stopped by a full disk leaves no cut file that looks made.
bool writeFile(const QString& path, const QByteArray& content)
{
    if (const auto written = tanvex::common::utils::writeWholeFile(path, content); !written) {
        std::fprintf(stderr, "tanvex_app_image_pack: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(written.error().message));
        return false;
    }
    return true;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "tanvex_app_image_pack: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return fail(QStringLiteral("usage: tanvex_app_image_pack <output folder> <picture>..."));
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        return fail(QStringLiteral("cannot create %1").arg(out.path()));
    }
    const QByteArray head = filler();
    std::map<QString, QString> sourceOfStoredName;
    for (int i = 2; i < argc; ++i) {
        const QFileInfo picture(QString::fromLocal8Bit(argv[i]));
        const QString key = picture.completeBaseName();
        const std::optional<char> type = typeByteOf(picture.suffix());
        if (key.isEmpty() || !type) {
            return fail(
                QStringLiteral("%1 is not a picture named <key>.svg, .png, .jpg or .jpeg").arg(picture.filePath()));
        }
        const QString stored = resourceFileName(key);
        if (const auto [it, added] = sourceOfStoredName.emplace(stored, picture.filePath()); !added) {
            return fail(
                QStringLiteral("%1 and %2 would both be stored as %3").arg(it->second, picture.filePath(), stored));
        }
        QFile source(picture.filePath());
        if (!source.open(QIODevice::ReadOnly)) {
            return fail(QStringLiteral("cannot read %1: %2").arg(picture.filePath(), source.errorString()));
        }
        const QByteArray content = source.readAll();
        if (content.isEmpty()) {
            return fail(QStringLiteral("%1 is empty").arg(picture.filePath()));
        }
        if (!writeFile(out.filePath(stored), head + QByteArray(1, *type) + content)) {
            return 1;
        }
    }

    const QString prefix = QLatin1Char('/') + tanvex::app::kAppResourcePackage + tanvex::app::kStoredFilesFolder;
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"" + prefix.toUtf8() + "\">\n";
    for (const auto& [stored, source] : sourceOfStoredName) {
        // Stored names are letters, digits, "_" and "-" only: nothing to escape.
        qrc += "  <file alias=\"" + stored.toUtf8() + "\">" + stored.toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    return writeFile(out.filePath(QStringLiteral("stored_images.qrc")), qrc) ? 0 : 1;
}
