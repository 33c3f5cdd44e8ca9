// Turns files "<key>.<extension>" into the shared library's packaged files:
//
//   tanvex_file_pack <output folder> <resource prefix> <file>...
//
// Each file becomes <output folder>/<resourceFileName(key)>: a header the reader skips
// (Res::IgnoredBytesCount bytes, the same fixed pseudo-random bytes in every file, so that builds
// are reproducible), then the file unchanged. <output folder>/files.qrc lists them under
// <resource prefix> for rcc.
#include "common/core/utils/ResourceFileName.h"
#include "common/core/utils/ResourceFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <random>

namespace {

QByteArray header()
{
    std::minstd_rand engine(0x5f11eu);
    QByteArray out(tanvex::common::Res::IgnoredBytesCount, '\0');
    for (char& c : out) {
        c = static_cast<char>(engine() & 0xff);
    }
    return out;
}

// Whole or not at all: a build stopped by a full disk leaves no cut file that looks made.
bool writeFile(const QString& path, const QByteArray& content)
{
    if (const auto written = tanvex::common::utils::writeWholeFile(path, content); !written) {
        std::fprintf(stderr, "tanvex_file_pack: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(written.error().message));
        return false;
    }
    return true;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "tanvex_file_pack: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        return fail(QStringLiteral("usage: tanvex_file_pack <output folder> <resource prefix> <file>..."));
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out.path())) {
        return fail(QStringLiteral("cannot create %1").arg(out.path()));
    }
    const QByteArray head = header();
    std::map<QString, QString> sourceOfStoredName;
    for (int i = 3; i < argc; ++i) {
        const QFileInfo input(QString::fromLocal8Bit(argv[i]));
        const QString key = input.completeBaseName();
        if (key.isEmpty()) {
            return fail(QStringLiteral("%1 has no key").arg(input.filePath()));
        }
        const QString stored = tanvex::common::utils::resourceFileName(key);
        if (const auto [it, added] = sourceOfStoredName.emplace(stored, input.filePath()); !added) {
            return fail(
                QStringLiteral("%1 and %2 would both be stored as %3").arg(it->second, input.filePath(), stored));
        }
        QFile source(input.filePath());
        if (!source.open(QIODevice::ReadOnly)) {
            return fail(QStringLiteral("cannot read %1: %2").arg(input.filePath(), source.errorString()));
        }
        if (!writeFile(out.filePath(stored), head + source.readAll())) {
            return 1;
        }
    }
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"" + prefix.toUtf8() + "\">\n";
    for (const auto& [stored, source] : sourceOfStoredName) {
        // Stored names are letters, digits, "_" and "-" only: nothing to escape.
        qrc += "  <file alias=\"" + stored.toUtf8() + "\">" + stored.toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    return writeFile(out.filePath(QStringLiteral("files.qrc")), qrc) ? 0 : 1;
}
