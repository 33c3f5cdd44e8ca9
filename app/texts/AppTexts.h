#pragma once

#include "app/resources/AppString.h"
#include "app/texts/StyledText.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/text/TextData.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::presentation {
class StringsManager;
}

namespace tanvex::app {

// The app's resolver id as a string.
[[nodiscard]] QString xplResolverId();

// Builders: they only make values, they look nothing up.
[[nodiscard]] common::text::TextData textDataOfKey(const QString& key);
[[nodiscard]] common::text::TextData textData(AppString entry);
// A TextResource without arguments, a TextResourceWithStringArgs with them.
[[nodiscard]] common::text::TextData textDataWithArgs(AppString entry, const QStringList& args = {});

// The drawing-time lookup (key, resolver id, arguments) -> display string.
using TextLookup = std::function<QString(const QString& key, const QString& resolverId, const QStringList& args)>;

// The lookup in force for a UI tree; the app theme provides one over StringsManager, a tree
// without a provider uses defaultLookup (the key, then the resolver id, then the arguments
// joined with ", ").
class LocaleResTextResolver {
public:
    explicit LocaleResTextResolver(TextLookup lookup = defaultLookup());

    [[nodiscard]] static TextLookup defaultLookup();
    // Asks StringsManager::string in the current language; a failed lookup shows "" and is logged.
    [[nodiscard]] static TextLookup stringsLookup(std::shared_ptr<common::presentation::StringsManager> manager);

    [[nodiscard]] QString lookup(const QString& key, const QString& resolverId, const QStringList& args) const;

    // The text of an app key (resolver "common_xpl").
    [[nodiscard]] QString textResource(const QString& key, const QStringList& args = {}) const;
    [[nodiscard]] QString textResource(AppString entry, const QStringList& args = {}) const;
    // The display string of a text reference; none gives "". TextString is shown as stored; the
    // argument kinds are looked up under "common_xpl" whatever resolver id they carry.
    [[nodiscard]] QString text(const std::optional<common::text::TextData>& data) const;
    // The same as styled texts without spans.
    [[nodiscard]] StyledText annotated(AppString entry) const;
    [[nodiscard]] StyledText annotated(const common::text::TextData& data) const;

private:
    TextLookup m_lookup;
};

// The display string of a text reference outside the UI, through StringsManager::getString (it
// waits for the texts); the same rules as LocaleResTextResolver::text. The first failing part
// fails the whole text.
common::coroutines::Task<common::Result<QString>> readText(
    std::optional<common::text::TextData> data, std::shared_ptr<common::presentation::StringsManager> manager);
// readText through the registry's StringsManager.
common::coroutines::Task<common::Result<QString>> readText(std::optional<common::text::TextData> data);

} // namespace tanvex::app
