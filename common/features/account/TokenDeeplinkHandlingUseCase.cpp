#include "common/features/account/TokenDeeplinkHandlingUseCase.h"

#include <QUrl>
#include <QUrlQuery>

namespace tanvex::common::account {

TokenDeeplinkHandlingUseCase::TokenDeeplinkHandlingUseCase(std::shared_ptr<AccountRepository> account,
                                                           std::shared_ptr<utils::LoadingIndicationManager> loading,
                                                           coroutines::CoroutineScope scope)
    : m_account(std::move(account)), m_loading(std::move(loading)), m_scope(std::move(scope))
{
}

std::optional<QString> TokenDeeplinkHandlingUseCase::tokenOf(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) {
        throw ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("The link is not a valid URL")));
    }
    const QString query = parsed.query(QUrl::FullyEncoded);
    if (query.isEmpty() && !url.contains(u'?')) {
        return std::nullopt;
    }
    for (const QString& pair : query.split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString name = eq < 0 ? pair : pair.left(eq);
        const QString decodedName = QUrl::fromPercentEncoding(QString(name).replace(u'+', u' ').toUtf8());
        if (decodedName != QLatin1String("token")) {
            continue;
        }
        const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        return QUrl::fromPercentEncoding(QString(value).replace(u'+', u' ').toUtf8());
    }
    return std::nullopt;
}

void TokenDeeplinkHandlingUseCase::handle(const QString& url)
{
    const std::optional<QString> token = tokenOf(url);
    if (!token) {
        return;
    }
    m_scope.launch([account = m_account, loading = m_loading, token = *token]() -> coroutines::Task<void> {
        co_await loading->withLoading<void>(std::nullopt,
                                            [](std::shared_ptr<AccountRepository> a,
                                               QString t) -> coroutines::Task<void> {
                                                (void)co_await a->getUserByToken(std::move(t), true);
                                            }(account, token));
    });
}

} // namespace tanvex::common::account
