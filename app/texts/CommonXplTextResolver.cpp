#include "app/texts/CommonXplTextResolver.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/text/CommonTextResolver.h"

#include <QFile>

namespace tanvex::app {

using common::ErrorKind;
using common::failure;
namespace coroutines = common::coroutines;

namespace {

common::Result<QByteArray> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    }
    return f.readAll();
}

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

common::Result<QByteArray> CommonXplTextResolver::decodeBase64(const QByteArray& text, const QString& what)
{
    const auto bad = [&what]() {
        return failure(ErrorKind::Crypto, QStringLiteral("The %1 is not valid Base64").arg(what));
    };
    if (text.isEmpty() || text.size() % 4 != 0) {
        return bad();
    }
    qsizetype padding = 0;
    while (padding < 2 && text.at(text.size() - 1 - padding) == '=') {
        ++padding;
    }
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Char(text.at(i))) {
            return bad();
        }
    }
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return bad();
    }
    return *decoded;
}

common::Result<XplTextTable> CommonXplTextResolver::loadBundle(const common::presentation::TextCipher& crypto,
                                                               const XplTextBundleFiles& files)
{
    auto keyText = readFile(files.keyPath);
    if (!keyText) {
        return failure(keyText.error());
    }
    auto tableText = readFile(files.tablePath);
    if (!tableText) {
        return failure(tableText.error());
    }
    auto key = decodeBase64(*keyText, QStringLiteral("text bundle key"));
    if (!key) {
        return failure(key.error());
    }
    if (key->size() != 16 && key->size() != 24 && key->size() != 32) {
        return failure(ErrorKind::Crypto,
                       QStringLiteral("The text bundle key has %1 bytes; AES needs 16, 24 or 32").arg(key->size()));
    }
    auto cipherText = decodeBase64(*tableText, QStringLiteral("text table"));
    if (!cipherText) {
        return failure(cipherText.error());
    }
    if (cipherText->size() < 16 || cipherText->size() % 16 != 0) {
        return failure(ErrorKind::Crypto, QStringLiteral("The text table has %1 bytes; expected a multiple of 16")
                                              .arg(cipherText->size()));
    }
    auto plain = crypto.decipher(*cipherText, *key);
    if (!plain) {
        return failure(plain.error());
    }
    auto parsed = common::json::fromJson<XplTextTable>(QString::fromUtf8(*plain));
    if (!parsed) {
        return failure(parsed.error());
    }
    return std::move(*parsed);
}

QString CommonXplTextResolver::tableText(const XplTextTable& table)
{
    const auto mapText = [](const auto& map, auto valueText) {
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += k + QLatin1Char('=') + valueText(v);
        }
        return out + QLatin1Char('}');
    };
    return mapText(table, [&mapText](const std::map<QString, QString>& texts) {
        return mapText(texts, [](const QString& s) { return s; });
    });
}

CommonXplTextResolver::CommonXplTextResolver(std::shared_ptr<common::presentation::TextCipher> crypto,
                                             std::shared_ptr<common::utils::AppUtils> utils, XplTextBundleFiles files,
                                             const coroutines::CoroutineScope& scope)
    : m_utils(std::move(utils)), m_scope(coroutines::CoroutineScope::childOf(scope))
{
    auto state = m_state;
    auto revision = m_revision;
    m_scope.launch([crypto, files, state, revision]() -> coroutines::Task<void> {
        std::optional<common::Error> error;
        try {
            auto loaded = co_await coroutines::onBackground([crypto, files]() { return loadBundle(*crypto, files); });
            if (!loaded) {
                error = loaded.error();
            } else if (loaded->empty()) {
                error = common::Error{ErrorKind::Json, QStringLiteral("The text bundle holds no texts")};
            } else {
                state.setValue(State{std::move(*loaded), true, std::nullopt});
            }
        } catch (const coroutines::CancelledError&) {
            throw;
        } catch (...) {
            error = common::errorFromException(std::current_exception());
        }
        if (error) {
            state.setValue(State{{}, true, error});
        }
        revision.setValue(revision.value() + 1);
        if (error) {
            throw common::ErrorException(*error); // reported by the scope's failure handler
        }
    });
}

CommonXplTextResolver::~CommonXplTextResolver()
{
    m_scope.cancel();
}

coroutines::Task<void> CommonXplTextResolver::awaitInitialSetup()
{
    auto state = m_state;
    co_await state.waitUntil([](const State& s) { return s.finished; });
}

std::optional<QString> CommonXplTextResolver::lookUp(const QString& key, const QString& locale) const
{
    const State& state = m_state.value();
    auto entry = state.table.find(key);
    if (entry == state.table.end()) {
        return std::nullopt;
    }
    auto text = entry->second.find(locale);
    if (text == entry->second.end()) {
        text = entry->second.find(QStringLiteral("en"));
    }
    // A key with neither the language nor English counts as present with the empty text.
    return text == entry->second.end() ? QString() : text->second;
}

QString CommonXplTextResolver::get(const QString& key, const QString& locale, const QStringList& args) const
{
    return m_utils->stringFormattedWithArgs(lookUp(key, locale).value_or(QString()),
                                            common::presentation::toVariantList(args));
}

common::Result<QString> CommonXplTextResolver::resolve(const QString& key, const QString& locale,
                                                       const QStringList& args) const
{
    auto text = lookUp(key, locale);
    if (!text) {
        return failure(ErrorKind::InvalidArgument,
                       QStringLiteral("Text bundle with id '%1' not found in text resolver with id '%2'\ntuples: %3")
                           .arg(key, ID, tableText(m_state.value().table)));
    }
    return m_utils->stringFormattedWithArgs(*text, common::presentation::toVariantList(args));
}

} // namespace tanvex::app
