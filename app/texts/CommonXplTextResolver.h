#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/text/TextCipher.h"
#include "common/presentation/text/TextResolver.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace tanvex::app {

// The app's text table: key -> (language code -> text).
using XplTextTable = std::map<QString, std::map<QString, QString>>;

// Where the app's enciphered text bundle lives. Both paths are settings of the program; the
// defaults are the files the build packages.
struct XplTextBundleFiles {
    QString keyPath = QStringLiteral(":/com.tanvex.xpl/files/pscidsal");
    QString tablePath = QStringLiteral(":/com.tanvex.xpl/files/lasdicsp");
};

// The app's resolver ("common_xpl"). Construction starts loading the bundle off the main thread
// (read, Base64, decipher, parse). Until it has loaded, get() gives the formatted "" and resolve()
// fails. A bundle that cannot be loaded or holds no texts ends the set-up wait all the same, and
// its error goes to the scope's failure handler (and stays readable in loadError()); the resolver
// then answers as an empty one for the rest of the run.
class CommonXplTextResolver final : public common::presentation::TextResolver {
public:
    static inline const QString ID = QStringLiteral("common_xpl");

    CommonXplTextResolver(std::shared_ptr<common::presentation::TextCipher> crypto,
                          std::shared_ptr<common::utils::AppUtils> utils, XplTextBundleFiles files = {},
                          const common::coroutines::CoroutineScope& scope = common::app::applicationScope());
    ~CommonXplTextResolver() override;
    CommonXplTextResolver(const CommonXplTextResolver&) = delete;
    CommonXplTextResolver& operator=(const CommonXplTextResolver&) = delete;

    [[nodiscard]] QString id() const override { return ID; }
    // Returns once loading has ended, loaded or failed.
    common::coroutines::Task<void> awaitInitialSetup() override;
    [[nodiscard]] QString get(const QString& key, const QString& locale, const QStringList& args) const override;
    [[nodiscard]] common::Result<QString> resolve(const QString& key, const QString& locale,
                                                  const QStringList& args) const override;
    [[nodiscard]] common::coroutines::StateFlow<quint64> revision() const override { return m_revision.asStateFlow(); }

    // Why loading failed; none while loading or after success.
    [[nodiscard]] std::optional<common::Error> loadError() const { return m_state.value().error; }
    [[nodiscard]] XplTextTable table() const { return m_state.value().table; }

    // Reads, decodes, deciphers and parses a bundle (what the loading does off the main thread).
    [[nodiscard]] static common::Result<XplTextTable> loadBundle(const common::presentation::TextCipher& crypto,
                                                                 const XplTextBundleFiles& files);
    // Strict standard Base64: "=" padding required, nothing else (no blanks, no line breaks).
    [[nodiscard]] static common::Result<QByteArray> decodeBase64(const QByteArray& text, const QString& what);
    // "{key={en=.., zh=..}, ..}".
    [[nodiscard]] static QString tableText(const XplTextTable& table);

private:
    struct State {
        XplTextTable table;
        bool finished = false;
        std::optional<common::Error> error;
        bool operator==(const State& o) const
        {
            return finished == o.finished && error.has_value() == o.error.has_value() &&
                   (!error || error->message == o.error->message) && table == o.table;
        }
    };

    [[nodiscard]] std::optional<QString> lookUp(const QString& key, const QString& locale) const;

    std::shared_ptr<common::utils::AppUtils> m_utils;
    common::coroutines::MutableStateFlow<State> m_state{State{}};
    common::coroutines::MutableStateFlow<quint64> m_revision{0};
    common::coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::app
