#pragma once

#include "common/core/app/App.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/text/TextOverridesSource.h"
#include "common/presentation/text/TextReader.h"
#include "common/presentation/text/TextResolver.h"

#include <QHash>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace tanvex::common::presentation {

// Answers text lookups (key, resolver id, arguments) for the app's language, through the
// resolver with that id, with the remote configuration's overrides winning over the bundles.
// "en" is the fallback language. An override is returned as stored: no argument substitution.
class StringsManager final : public TextReader {
public:
    // Of two providers with one id the later one answers.
    StringsManager(std::shared_ptr<utils::LocaleManager> localeManager, std::shared_ptr<utils::AppUtils> appUtils,
                   std::shared_ptr<TextOverridesSource> store, std::vector<std::shared_ptr<TextResolver>> providers,
                   const coroutines::CoroutineScope& scope = app::applicationScope());
    ~StringsManager() override;
    StringsManager(const StringsManager&) = delete;
    StringsManager& operator=(const StringsManager&) = delete;

    // Each provider's set-up in order, then a language code that is not blank.
    coroutines::Task<void> awaitInitialSetup();
    // Waits for the set-up, then the override for the key and language, else the resolver's
    // resolve() (arguments in their text forms). An unknown resolver id is an invalid-argument
    // failure: "No textResolver with id: <id> provided to StringsManager".
    coroutines::Task<Result<QString>> getString(QString key, QString resolverId, QVariantList args = {});
    // The drawing-time form: never waits. The override for the current language (none while no
    // language is known), else the resolver's get() in the current language or "en".
    [[nodiscard]] Result<QString> string(const QString& key, const QString& resolverId,
                                         const QVariantList& args = {}) const;

    coroutines::Task<Result<QString>> readText(std::optional<text::TextData> text) override;

    // The language now (none until the locale manager told one).
    [[nodiscard]] coroutines::StateFlow<std::optional<QString>> language() const { return m_language.asStateFlow(); }
    [[nodiscard]] coroutines::StateFlow<TextOverrides> overrides() const { return m_overrides; }
    // Changes whenever string() may answer differently: the language, the overrides or a
    // resolver's texts changed.
    [[nodiscard]] coroutines::StateFlow<quint64> revision() const { return m_revision.asStateFlow(); }

private:
    [[nodiscard]] Result<std::shared_ptr<TextResolver>> resolverFor(const QString& id) const;

    QHash<QString, std::shared_ptr<TextResolver>> m_resolvers;
    std::vector<std::shared_ptr<TextResolver>> m_providers;
    coroutines::CoroutineScope m_scope;
    coroutines::MutableStateFlow<std::optional<QString>> m_language{std::nullopt};
    coroutines::StateFlow<TextOverrides> m_overrides;
    coroutines::MutableStateFlow<quint64> m_revision{0};
};

// The text forms of the arguments.
[[nodiscard]] QStringList argumentTexts(const QVariantList& args);

// readText through the registry's StringsManager.
coroutines::Task<Result<QString>> readText(std::optional<text::TextData> text);

} // namespace tanvex::common::presentation
