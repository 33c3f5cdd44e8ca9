#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"

#include <QString>

#include <memory>
#include <optional>

namespace tanvex::common::account {

// Signs in from a link that carries an account token in its "token" query parameter.
class TokenDeeplinkHandlingUseCase : public utils::DeeplinkHandlingUseCase {
public:
    // `scope`: the application scope the sign-in runs in.
    TokenDeeplinkHandlingUseCase(std::shared_ptr<AccountRepository> account,
                                 std::shared_ptr<utils::LoadingIndicationManager> loading,
                                 coroutines::CoroutineScope scope = app::applicationScope());

    // Launches getUserByToken(token, true) under a loading entry when `url` has a "token"
    // parameter; otherwise does nothing. Throws ErrorException for a URL that does not parse.
    void handle(const QString& url) override;

    // The first value of the query parameter "token" (case-sensitive name, percent escapes
    // decoded, "+" read as a blank); none without one. Throws ErrorException for a bad URL.
    [[nodiscard]] static std::optional<QString> tokenOf(const QString& url);

private:
    std::shared_ptr<AccountRepository> m_account;
    std::shared_ptr<utils::LoadingIndicationManager> m_loading;
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::account
