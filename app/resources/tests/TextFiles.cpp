/*
 * Turns a JSON object of named texts into a list and picks the format placeholders out of a single
 * text. readTextFile hands a file's bytes to parseTextFile, which fills texts and gathers what is
 * wrong in problems instead of throwing, so a caller has to look at problems before relying on
 * texts. placeholders works on its own.
 */
#include "app/resources/tests/TextFiles.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <set>
#include <string>

namespace tanvex::app::test_support {

const QString* TextFile::find(const QString& key) const
{
    // The first match wins, and the pointer holds only until texts changes. An empty text is still
    // found, so null means an absent key.
    for (const auto& [k, text] : texts) {
        if (k == key) {
            return &text;
        }
    }
    return nullptr;
}

TextFile readTextFile(const QString& language)
{
    QFile in(QStringLiteral(TANVEX_APP_TEXTS_DIR "/") + language + QStringLiteral(".json"));
    if (!in.open(QIODevice::ReadOnly)) {
        TextFile file;
        file.problems << QStringLiteral("cannot open ") + in.fileName();
        return file;
    }
    return parseTextFile(in.readAll());
}

TextFile parseTextFile(const QByteArray& bytes)
{
    TextFile file;

    // Duplicate members are invisible once parsed, so they are caught while parsing.
    std::set<std::string> seen;
    const auto onEvent = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
        // Depth 1 means the outer object's own keys: in {"a":{"a":"x"}} the inner a comes at depth
        // 2 and is no duplicate.
        if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key) {
            const auto name = parsed.get<std::string>();
            if (!seen.insert(name).second) {
                file.problems << QStringLiteral("duplicate key ") + QString::fromStdString(name);
            }
        }
        return true;
    };
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), onEvent);
    } catch (const nlohmann::json::exception& e) {
        file.problems << QString::fromUtf8(e.what());
        return file;
    }
    if (!json.is_object()) {
        file.problems << QStringLiteral("not a JSON object");
        return file;
    }
    for (const auto& [name, value] : json.items()) {
        if (!value.is_string()) {
            file.problems << QStringLiteral("not a string: ") + QString::fromStdString(name);
            continue;
        }
        file.texts.emplace_back(QString::fromStdString(name), QString::fromStdString(value.get<std::string>()));
    }
    return file;
}

QStringList placeholders(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        qsizetype end = i + 1;
        if (end < text.size() && (text[end] == u'%' || text[end] == u's')) {
            found << text.mid(i, 2);
            // Passes the second character too, so "%%s" gives "%%" and not also "%s".
            ++i;
            continue;
        }
        while (end < text.size() && text[end].isDigit()) {
            ++end;
        }
        if (end > i + 1 && end + 1 < text.size() && text[end] == u'$' && text[end + 1] == u's') {
            // For "%1$s" at 0, end stops at 2, so 4 characters are taken and the scan goes on at
            // 4.
            found << text.mid(i, end + 2 - i);
            i = end + 1;
            continue;
        }
        // i stays on this "%", so later ones are still read: "%d %s" gives "bad:%d " and "%s".
        found << QStringLiteral("bad:") + text.mid(i, 3);
    }
    return found;
}

} // namespace tanvex::app::test_support
