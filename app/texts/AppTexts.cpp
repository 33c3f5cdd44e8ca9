#include "app/texts/AppTexts.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/presentation/text/StringsManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppTexts, "tanvex.app.texts")

namespace tanvex::app {

using common::text::TextCompounded;
using common::text::TextData;
using common::text::TextResource;
using common::text::TextResourceWithStringArgs;
using common::text::TextResourceWithTextDataArgs;
using common::text::TextString;

QString xplResolverId()
{
    return QString(kCommonXplResolverId);
}

TextData textDataOfKey(const QString& key)
{
    return TextResource{key, xplResolverId()};
}

TextData textData(AppString entry)
{
    return textDataOfKey(QString(key(entry)));
}

TextData textDataWithArgs(AppString entry, const QStringList& args)
{
    if (args.isEmpty()) {
        return textData(entry);
    }
    return TextResourceWithStringArgs{QString(key(entry)), xplResolverId(), args};
}

LocaleResTextResolver::LocaleResTextResolver(TextLookup lookup) : m_lookup(std::move(lookup))
{
}

TextLookup LocaleResTextResolver::defaultLookup()
{
    return [](const QString& key, const QString& resolverId, const QStringList& args) {
        return key + resolverId + args.join(QStringLiteral(", "));
    };
}

TextLookup LocaleResTextResolver::stringsLookup(std::shared_ptr<common::presentation::StringsManager> manager)
{
    return [manager = std::move(manager)](const QString& key, const QString& resolverId, const QStringList& args) {
        QVariantList values;
        for (const QString& a : args) {
            values.append(a);
        }
        auto text = manager->string(key, resolverId, values);
        if (!text) {
            qCWarning(lcAppTexts).noquote() << text.error().message;
            return QString();
        }
        return *text;
    };
}

QString LocaleResTextResolver::lookup(const QString& key, const QString& resolverId, const QStringList& args) const
{
    return m_lookup(key, resolverId, args);
}

QString LocaleResTextResolver::textResource(const QString& key, const QStringList& args) const
{
    return lookup(key, xplResolverId(), args);
}

QString LocaleResTextResolver::textResource(AppString entry, const QStringList& args) const
{
    return textResource(QString(key(entry)), args);
}

QString LocaleResTextResolver::text(const std::optional<TextData>& data) const
{
    if (!data) {
        return QString();
    }
    if (const auto* s = data->as<TextString>()) {
        return s->text;
    }
    if (const auto* r = data->as<TextResource>()) {
        return lookup(r->resId, r->resolverId, {});
    }
    if (const auto* r = data->as<TextResourceWithStringArgs>()) {
        return lookup(r->resId, xplResolverId(), r->args);
    }
    if (const auto* r = data->as<TextResourceWithTextDataArgs>()) {
        QStringList args;
        for (const TextData& a : r->args) {
            args.append(text(a));
        }
        return lookup(r->resId, xplResolverId(), args);
    }
    QString out;
    for (const TextData& f : data->as<TextCompounded>()->fragments) {
        out += text(f);
    }
    return out;
}

StyledText LocaleResTextResolver::annotated(AppString entry) const
{
    return StyledText{textResource(entry), {}};
}

StyledText LocaleResTextResolver::annotated(const TextData& data) const
{
    return StyledText{text(data), {}};
}

namespace coroutines = common::coroutines;

coroutines::Task<common::Result<QString>> readText(std::optional<TextData> data,
                                                   std::shared_ptr<common::presentation::StringsManager> manager)
{
    if (!data) {
        co_return QString();
    }
    if (const auto* s = data->as<TextString>()) {
        co_return s->text;
    }
    QString key;
    QString resolverId = xplResolverId();
    QVariantList args;
    if (const auto* r = data->as<TextResource>()) {
        key = r->resId;
        resolverId = r->resolverId;
    } else if (const auto* r = data->as<TextResourceWithStringArgs>()) {
        key = r->resId;
        for (const QString& a : r->args) {
            args.append(a);
        }
    } else if (const auto* r = data->as<TextResourceWithTextDataArgs>()) {
        key = r->resId;
        const std::vector<TextData> parts = r->args;
        for (const TextData& a : parts) {
            auto part = co_await readText(a, manager);
            if (!part) {
                co_return common::failure(part.error());
            }
            args.append(*part);
        }
    } else {
        const std::vector<TextData> fragments = data->as<TextCompounded>()->fragments;
        QString out;
        for (const TextData& f : fragments) {
            auto part = co_await readText(f, manager);
            if (!part) {
                co_return common::failure(part.error());
            }
            out += *part;
        }
        co_return out;
    }
    co_return co_await manager->getString(key, resolverId, args);
}

coroutines::Task<common::Result<QString>> readText(std::optional<TextData> data)
{
    co_return co_await readText(std::move(data), common::app::koin().get<common::presentation::StringsManager>());
}

} // namespace tanvex::app
