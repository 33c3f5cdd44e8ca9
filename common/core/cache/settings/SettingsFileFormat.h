#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>

namespace tanvex::common::settings {

// The settings file's format: the INI text of QSettings::IniFormat (and of the native format on
// Linux), read and written by functions of ours, with QSettings still doing the locking, the
// merging with other writers and the atomic replacement of the file.
//
// Our own writer exists for one reason: Qt's own save ignores a failed last flush of its
// temporary file (a full disk, a file size limit) and renames the short file over the settings,
// losing every key after the cut while the write reports success. Ours writes the text, flushes
// and syncs it and checks each step, so a save that cannot be written whole fails
// (QSettings::AccessError) and the file stays as it was.
//
// The text is the one Qt writes, byte for byte for the same keys, and every file Qt wrote reads
// back to the same values, so existing files keep working and Qt can still read ours.
[[nodiscard]] QSettings::Format settingsFileFormat();

// The file's text for `values` (keys with '/' go into sections, as Qt writes them).
[[nodiscard]] QByteArray settingsFileText(const QSettings::SettingsMap& values);

// The values of a file's text. Lines that are not "key=value" (comments, stray text) are skipped,
// as Qt skips them.
[[nodiscard]] QSettings::SettingsMap settingsFileValues(QByteArrayView text);

// The format's write function: the whole text or false. Exposed for tests.
bool writeSettingsFile(QIODevice& device, const QSettings::SettingsMap& values);

} // namespace tanvex::common::settings
