/*
 * Loads an enciphered table of texts and answers lookups in it with formatted strings. The
 * constructor launches the load, which reads and parses on a background thread and then publishes
 * the table through a state flow and raises a revision counter. get() and resolve() share lookUp()
 * and the formatting step, and differ in how they treat a text that is not there.
 */
#include "common/presentation/text/CommonTextResolver.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/json/Json.h"

#include <QFile>

#include <map>

namespace tanvex::common::presentation {

QVariantList toVariantList(const QStringList& args)
{
    QVariantList out;
    out.reserve(args.size());
    for (const QString& a : args) {
        out.append(a);
    }
    return out;
}

namespace {

Result<QByteArray> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    }
    return f.readAll();
}

} // namespace

// The first failing step ends the load, and its error is passed on unchanged.
Result<TextBundle> CommonTextResolver::loadBundle(const TextCipher& crypto, const TextBundleFiles& files)
{
    auto cipherText = readFile(files.cipherTextPath);
    if (!cipherText) {
        return failure(cipherText.error());
    }
    auto key = readFile(files.keyPath);
    if (!key) {
        return failure(key.error());
    }
    auto plain = crypto.decipher(*cipherText, *key);
    if (!plain) {
        return failure(plain.error());
    }
    auto parsed = json::fromJson<std::map<QString, std::map<QString, QString>>>(QString::fromUtf8(*plain));
    if (!parsed) {
        return failure(parsed.error());
    }
    TextBundle bundle;
    bundle.reserve(static_cast<qsizetype>(parsed->size()));
    for (const auto& [k, texts] : *parsed) {
        // operator[] creates the entry even when the key has no languages. {"a":{}} therefore
        // gives a bundle that is not empty, although looking up "a" finds no text.
        QHash<QString, QString>& entry = bundle[k];
        for (const auto& [lang, text] : texts) {
            entry.insert(lang, text);
        }
    }
    return bundle;
}

CommonTextResolver::CommonTextResolver(std::shared_ptr<TextCipher> crypto, std::shared_ptr<utils::AppUtils> utils,
                                       TextBundleFiles files, const coroutines::CoroutineScope& scope)
    : m_utils(std::move(utils)), m_scope(coroutines::CoroutineScope::childOf(scope))
{
    // The coroutine holds copies of the flow handles, which share state with the members, so it
    // does not need `this`.
    auto bundle = m_bundle;
    auto revision = m_revision;
    m_scope.launch([crypto, files, bundle, revision]() -> coroutines::Task<void> {
        auto loaded = co_await coroutines::onBackground([crypto, files]() { return loadBundle(*crypto, files); });
        if (!loaded) {
            // Throwing hands the error to the scope's handler; bundle and revision keep their
            // initial values.
            throw ErrorException(loaded.error());
        }
        // The texts are set before the revision, so whoever reacts to the new revision already
        // reads the new texts.
        bundle.setValue(std::move(*loaded));
        revision.setValue(revision.value() + 1);
    });
}

CommonTextResolver::~CommonTextResolver()
{
    m_scope.cancel();
}

coroutines::Task<void> CommonTextResolver::awaitInitialSetup()
{
    auto bundle = m_bundle;
    co_await bundle.waitUntil([](const TextBundle& b) { return !b.isEmpty(); });
}

std::optional<QString> CommonTextResolver::lookUp(const QString& key, const QString& locale) const
{
    const TextBundle& bundle = m_bundle.value();
    auto entry = bundle.constFind(key);
    if (entry == bundle.constEnd()) {
        return std::nullopt;
    }
    // The locale must match exactly: with texts for "zh" and "en", a request for "zh-CN" gets the
    // "en" one.
    auto text = entry->constFind(locale);
    if (text != entry->constEnd()) {
        return *text;
    }
    text = entry->constFind(QStringLiteral("en"));
    if (text != entry->constEnd()) {
        return *text;
    }
    return std::nullopt;
}

QString CommonTextResolver::get(const QString& key, const QString& locale, const QStringList& args) const
{
    return m_utils->stringFormattedWithArgs(lookUp(key, locale).value_or(QString()), toVariantList(args));
}

Result<QString> CommonTextResolver::resolve(const QString& key, const QString& locale, const QStringList& args) const
{
    auto text = lookUp(key, locale);
    if (!text) {
        return failure(ErrorKind::InvalidArgument,
                       QStringLiteral("Text bundle with id '%1' not found in text resolver with id '%2'").arg(key, ID));
    }
    return m_utils->stringFormattedWithArgs(*text, toVariantList(args));
}

} // namespace tanvex::common::presentation
