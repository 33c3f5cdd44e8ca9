#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace tanvex::app::test_support {

// A text bundle file as written: its (key, text) members in file order, and what is wrong with
// it (duplicate keys, values that are not strings, not a JSON object).
struct TextFile {
    std::vector<std::pair<QString, QString>> texts;
    QStringList problems;

    [[nodiscard]] const QString* find(const QString& key) const;
};

// Reads texts/<language>.json of the source tree.
[[nodiscard]] TextFile readTextFile(const QString& language);
[[nodiscard]] TextFile parseTextFile(const QByteArray& bytes);

// The placeholders of a format text in order ("%s", "%%", "%1$s"); anything else that starts
// with "%" is returned as it stands, marked by a leading "bad:".
[[nodiscard]] QStringList placeholders(const QString& text);

} // namespace tanvex::app::test_support
