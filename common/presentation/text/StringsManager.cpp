/*
 * Combines the current language, the remote overrides and a set of resolvers into one lookup by
 * key. Collectors started in the constructor keep the language up to date and raise a shared
 * revision on changes from any of these sources. string() answers at once from what is present,
 * while getString() waits for the set-up first. readText() reduces a TextData to such waiting
 * lookups, calling itself for nested parts.
 */
#include "common/presentation/text/StringsManager.h"

#include "common/core/di/Registry.h"

namespace tanvex::common::presentation {

namespace {

QVariantList toVariantArgs(const QStringList& args)
{
    QVariantList out;
    out.reserve(args.size());
    for (const QString& a : args) {
        out.append(a);
    }
    return out;
}

} // namespace

QStringList argumentTexts(const QVariantList& args)
{
    QStringList out;
    out.reserve(args.size());
    for (const QVariant& a : args) {
        out.append(a.toString());
    }
    return out;
}

StringsManager::StringsManager(std::shared_ptr<utils::LocaleManager> localeManager,
                               std::shared_ptr<utils::AppUtils> /*appUtils*/,
                               std::shared_ptr<TextOverridesSource> store,
                               std::vector<std::shared_ptr<TextResolver>> providers,
                               const coroutines::CoroutineScope& scope)
    : m_providers(std::move(providers)),
      m_scope(coroutines::CoroutineScope::childOf(scope)),
      m_overrides(coroutines::stateIn(store->overrideStrings(), m_scope, TextOverrides{}))
{
    for (const auto& p : m_providers) {
        m_resolvers.insert(p->id(), p);
    }
    // The collectors hold copies of the flow handles, which share state with the members, instead
    // of `this`.
    auto language = m_language;
    auto revision = m_revision;
    auto bump = [revision]() { revision.setValue(revision.value() + 1); };
    m_scope.launch(localeManager->locale().collect([language, bump](QString code) {
        // The language is stored before the bump, so a reader woken by the revision does not see
        // the old one.
        language.setValue(code);
        bump();
    }));
    m_scope.launch(m_overrides.collect([bump](const TextOverrides&) { bump(); }));
    for (const auto& p : m_providers) {
        m_scope.launch(p->revision().collect([bump](quint64) { bump(); }));
    }
}

StringsManager::~StringsManager()
{
    m_scope.cancel();
}

coroutines::Task<void> StringsManager::awaitInitialSetup()
{
    // The coroutine works on its own copy of the list while it is suspended. The waits run one
    // after the other, so a provider that never finishes holds up getString() for all resolvers.
    auto providers = m_providers;
    for (const auto& p : providers) {
        co_await p->awaitInitialSetup();
    }
    auto language = m_language;
    co_await language.waitUntil([](const std::optional<QString>& code) { return code && !code->trimmed().isEmpty(); });
}

Result<std::shared_ptr<TextResolver>> StringsManager::resolverFor(const QString& id) const
{
    auto it = m_resolvers.constFind(id);
    if (it == m_resolvers.constEnd()) {
        return failure(ErrorKind::InvalidArgument,
                       QStringLiteral("No textResolver with id: %1 provided to StringsManager").arg(id));
    }
    return *it;
}

coroutines::Task<Result<QString>> StringsManager::getString(QString key, QString resolverId, QVariantList args)
{
    co_await awaitInitialSetup();
    // The resolver is checked before the overrides, so an unknown id fails even when an override
    // exists for the key.
    auto resolver = resolverFor(resolverId);
    if (!resolver) {
        co_return failure(resolver.error());
    }
    const QString lang = m_language.value().value_or(QStringLiteral("en"));
    // A copy keeps the table alive for the iterators below, whatever the flow holds later.
    const TextOverrides overrides = m_overrides.value();
    auto entry = overrides.constFind(key);
    if (entry != overrides.constEnd()) {
        // Overrides have no "en" fallback. With the language "zh" and an override just for "en",
        // the resolver's text is used.
        auto text = entry->constFind(lang);
        if (text != entry->constEnd()) {
            co_return *text;
        }
    }
    co_return (*resolver)->resolve(key, lang, argumentTexts(args));
}

Result<QString> StringsManager::string(const QString& key, const QString& resolverId, const QVariantList& args) const
{
    auto resolver = resolverFor(resolverId);
    if (!resolver) {
        return failure(resolver.error());
    }
    const std::optional<QString> lang = m_language.value();
    // Before a language is known the overrides are skipped, even those for "en", and the resolver
    // is asked for "en".
    if (lang) {
        const TextOverrides& overrides = m_overrides.value();
        auto entry = overrides.constFind(key);
        if (entry != overrides.constEnd()) {
            auto text = entry->constFind(*lang);
            if (text != entry->constEnd()) {
                return *text;
            }
        }
    }
    // get() has no failure to report, so a key missing from the bundle comes back as a successful
    // "". getString() reports it as an error through resolve().
    return (*resolver)->get(key, lang.value_or(QStringLiteral("en")), argumentTexts(args));
}

coroutines::Task<Result<QString>> StringsManager::readText(std::optional<text::TextData> value)
{
    if (!value) {
        co_return QString();
    }
    // The value lives in the coroutine's frame, so the pointers taken from it below stay valid
    // across each co_await.
    const text::TextData data = std::move(*value);
    if (const auto* s = data.as<text::TextString>()) {
        co_return s->text;
    }
    if (const auto* r = data.as<text::TextResource>()) {
        co_return co_await getString(r->resId, r->resolverId);
    }
    if (const auto* r = data.as<text::TextResourceWithStringArgs>()) {
        co_return co_await getString(r->resId, r->resolverId, toVariantArgs(r->args));
    }
    if (const auto* r = data.as<text::TextResourceWithTextDataArgs>()) {
        QVariantList args;
        for (const auto& arg : r->args) {
            // Each argument is read to its end before the next one starts, and an error leaves
            // before the outer text is looked up.
            auto text = co_await readText(arg);
            if (!text) {
                co_return failure(text.error());
            }
            args.append(*text);
        }
        co_return co_await getString(r->resId, r->resolverId, args);
    }
    const auto& compounded = std::get<text::TextCompounded>(data.kind());
    QString joined;
    for (const auto& fragment : compounded.fragments) {
        auto text = co_await readText(fragment);
        if (!text) {
            co_return failure(text.error());
        }
        joined += *text;
    }
    co_return joined;
}

coroutines::Task<Result<QString>> readText(std::optional<text::TextData> text)
{
    // The local shared_ptr keeps the manager alive until the awaited read is done.
    auto manager = app::koin().get<StringsManager>();
    co_return co_await manager->readText(std::move(text));
}

} // namespace tanvex::common::presentation
