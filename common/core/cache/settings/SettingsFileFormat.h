#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>

namespace tanvex::common::settings {

// The settings file's format: the INI text of QSettings::IniFormat (and of the native format on
// Linux), read and written by functions of ours; ObservableSettings locks, merges and replaces the
// file around them, with a write that lands whole or fails and leaves the file as it was
// (utils::writeWholeFile). (QSettings's own save ignores a failed last flush of its temporary
// file, on a full disk or under a file size limit, and renames the short file over the settings,
// losing every key after the cut while the write reports success.)
//
// The text is the one Qt writes, byte for byte for the same keys, and every file reads back to
// the values Qt reads from it, so existing files keep working and Qt can still read ours.

// The file's text for `values` (keys with '/' go into sections, as Qt writes them).
[[nodiscard]] QByteArray settingsFileText(const QSettings::SettingsMap& values);

// The values of a file's text. Lines that are not "key=value" (comments, stray text) are skipped,
// as Qt skips them, and so are keys Qt never finds (empty, or with a leading, trailing or doubled
// '/').
[[nodiscard]] QSettings::SettingsMap settingsFileValues(QByteArrayView text);

} // namespace tanvex::common::settings
