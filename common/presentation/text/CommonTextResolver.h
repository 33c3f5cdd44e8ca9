#pragma once

#include "common/core/app/App.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/text/TextCipher.h"
#include "common/presentation/text/TextResolver.h"

#include <QHash>

#include <memory>

namespace tanvex::common::presentation {

// A text bundle: key -> (language code -> text).
using TextBundle = QHash<QString, QHash<QString, QString>>;

// Where the shared library's enciphered bundle lives: the ciphertext, and the key, whose path is
// a setting of the program (its default is the bundled key file).
struct TextBundleFiles {
    QString cipherTextPath = QStringLiteral(":/composeResources/com.ondrava.common.multiplatform/files/doki");
    QString keyPath = QStringLiteral(":/composeResources/com.ondrava.common.multiplatform/files/oki");
};

// The shared library's resolver ("common"). At construction it starts loading its bundle off the
// main thread (read, decipher, parse); until the bundle is there get() gives "" and resolve()
// fails. A bundle that cannot be loaded (or is empty) stays empty for the run: the failure goes
// to the scope's handler and awaitInitialSetup() never returns.
class CommonTextResolver final : public TextResolver {
public:
    static inline const QString ID = QStringLiteral("common");

    CommonTextResolver(std::shared_ptr<TextCipher> crypto, std::shared_ptr<utils::AppUtils> utils,
                       TextBundleFiles files = {}, const coroutines::CoroutineScope& scope = app::applicationScope());
    ~CommonTextResolver() override;

    [[nodiscard]] QString id() const override { return ID; }
    coroutines::Task<void> awaitInitialSetup() override;
    [[nodiscard]] QString get(const QString& key, const QString& locale, const QStringList& args) const override;
    [[nodiscard]] Result<QString> resolve(const QString& key, const QString& locale,
                                          const QStringList& args) const override;
    [[nodiscard]] coroutines::StateFlow<quint64> revision() const override { return m_revision.asStateFlow(); }

    // Reads, deciphers and parses a bundle (what the loading does off the main thread).
    [[nodiscard]] static Result<TextBundle> loadBundle(const TextCipher& crypto, const TextBundleFiles& files);

private:
    [[nodiscard]] std::optional<QString> lookUp(const QString& key, const QString& locale) const;

    std::shared_ptr<utils::AppUtils> m_utils;
    coroutines::MutableStateFlow<TextBundle> m_bundle;
    coroutines::MutableStateFlow<quint64> m_revision{0};
    coroutines::CoroutineScope m_scope;
};

// The arguments in a form for AppUtils::stringFormattedWithArgs.
[[nodiscard]] QVariantList toVariantList(const QStringList& args);

} // namespace tanvex::common::presentation
