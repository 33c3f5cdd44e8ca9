#pragma once

// How the account screens' tests read what a state holds: texts in English (the app's default
// texts, "%s" filled in order), images by name.

#include "app/resources/TestStrings.h"
#include "common/core/text/TextData.h"
#include "common/presentation/images/ImageData.h"
#include "tests/support/CaseText.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}
#endif

namespace tanvex::app::ui::account::testing {

// The English text of an app key with `args` in its "%s" places; another resolver's key (the
// shared library's) reads as "<resolver>:<key>".
inline QString englishText(const QString& key, const QString& resolverId, const QStringList& args)
{
    if (resolverId != QStringLiteral("common_xpl")) {
        return resolverId + u':' + key;
    }
    QString text = key;
    for (const auto& [entry, english] : testStrings()) {
        if (app::key(entry) == key) {
            text = english;
            break;
        }
    }
    for (const QString& arg : args) {
        const auto at = text.indexOf(QStringLiteral("%s"));
        if (at < 0) {
            break;
        }
        text.replace(at, 2, arg);
    }
    return text;
}

inline QString english(const common::text::TextData& data)
{
    using namespace common::text;
    if (const auto* s = data.as<TextString>()) {
        return s->text;
    }
    if (const auto* r = data.as<TextResource>()) {
        return englishText(r->resId, r->resolverId, {});
    }
    if (const auto* r = data.as<TextResourceWithStringArgs>()) {
        return englishText(r->resId, r->resolverId, r->args);
    }
    return toString(data);
}

inline QString english(const std::optional<common::text::TextData>& data)
{
    return data ? english(*data) : QStringLiteral("-");
}

// "Copy" for a vector icon, "ic_show" for an app picture.
inline QString imageName(const common::images::ImageData& image)
{
    if (const auto* v = std::get_if<common::images::ImageFromVector>(&image)) {
        return v->vectorName;
    }
    if (const auto* r = std::get_if<common::images::ImageResource>(&image)) {
        return r->resId;
    }
    return QStringLiteral("?");
}

} // namespace tanvex::app::ui::account::testing
