#pragma once

#include "common/core/utils/AppUtilsImpl.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/text/StringsManager.h"

#include <QHash>

namespace tanvex::common::presentation::tests {

class FakeLocaleManager final : public utils::LocaleManager {
public:
    explicit FakeLocaleManager(QString initial) : code(std::move(initial)) {}
    coroutines::MutableStateFlow<QString> code;

    [[nodiscard]] coroutines::StateFlow<QString> locale() const override { return code.asStateFlow(); }
    [[nodiscard]] coroutines::Flow<QString> region() const override
    {
        return coroutines::map(code.asFlow(), [](QString c) { return utils::countryCodeFromLocale(c); });
    }
    coroutines::Task<bool> isChinese() override { co_return code.value() == QStringLiteral("zh"); }
    coroutines::Task<QString> currentLocale() override { co_return code.value(); }
    coroutines::Task<QString> currentRegion() override { co_return utils::countryCodeFromLocale(code.value()); }
    coroutines::Task<void> setLocale(QString lang) override
    {
        code.setValue(lang == QStringLiteral("zh") ? lang : QStringLiteral("en"));
        co_return;
    }
    coroutines::Task<void> setRegion(QString cc) override
    {
        code.setValue(cc == QStringLiteral("cn") ? QStringLiteral("zh") : QStringLiteral("en"));
        co_return;
    }
};

// The real formatter, counting its uses.
class CountingAppUtils final : public utils::AppUtils {
public:
    int formats = 0;
    utils::AppUtilsImpl real{nullptr};

    Result<QImage> bitmapFrom(const QByteArray& b) override { return real.bitmapFrom(b); }
    void copyText(const QString&) override {}
    std::optional<QString> countryNameForLocale(const QString& l, const QString& c) override
    {
        return real.countryNameForLocale(l, c);
    }
    coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString) override { co_return std::nullopt; }
    coroutines::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    QString stringFormattedWithArgs(const QString& s, const QVariantList& args) override
    {
        ++formats;
        return real.stringFormattedWithArgs(s, args);
    }
    coroutines::Task<std::optional<QByteArray>> unzip(QByteArray) override { co_return std::nullopt; }
};

class FakeOverrides final : public TextOverridesSource {
public:
    coroutines::MutableStateFlow<TextOverrides> value{TextOverrides{}};
    [[nodiscard]] coroutines::Flow<TextOverrides> overrideStrings() const override { return value.asFlow(); }
};

// A resolver over a fixed table that is ready at once (or when `ready` is set).
class TableResolver final : public TextResolver {
public:
    TableResolver(QString id, QHash<QString, QHash<QString, QString>> table, std::shared_ptr<utils::AppUtils> utils)
        : m_id(std::move(id)), m_table(std::move(table)), m_utils(std::move(utils))
    {
    }
    coroutines::MutableStateFlow<bool> ready{true};

    [[nodiscard]] QString id() const override { return m_id; }
    coroutines::Task<void> awaitInitialSetup() override
    {
        auto r = ready;
        co_await r.waitUntil([](bool v) { return v; });
    }
    [[nodiscard]] QString get(const QString& key, const QString& locale, const QStringList& args) const override
    {
        auto r = resolve(key, locale, args);
        return r ? *r : QString();
    }
    [[nodiscard]] Result<QString> resolve(const QString& key, const QString& locale,
                                          const QStringList& args) const override
    {
        auto entry = m_table.constFind(key);
        if (entry == m_table.constEnd()) {
            return failure(ErrorKind::InvalidArgument, QStringLiteral("missing ") + key);
        }
        const QString text = entry->value(locale, entry->value(QStringLiteral("en")));
        QVariantList a;
        for (const auto& s : args) {
            a.append(s);
        }
        return m_utils->stringFormattedWithArgs(text, a);
    }

private:
    QString m_id;
    QHash<QString, QHash<QString, QString>> m_table;
    std::shared_ptr<utils::AppUtils> m_utils;
};

} // namespace tanvex::common::presentation::tests
