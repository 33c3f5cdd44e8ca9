#include "common/features/account/AccountRepository.h"

namespace tanvex::common::account {

namespace {

Error deviceHasAccount()
{
    return ApiError(errorCode(ApiErrorType::IdfaExists)).toError();
}

bool isOrdinary(const AccountModelPtr& account)
{
    return account && !account->isSampleMail();
}

} // namespace

coroutines::Task<Result<void>> AccountRepository::signUp(QString login, QString password, AuthMethod,
                                                         bool checkExistingAccount)
{
    if (checkExistingAccount && isOrdinary(co_await account()->get())) {
        co_return failure(deviceHasAccount());
    }
    Result<void> registered = co_await getAutoRegUser();
    if (!registered) {
        co_return registered;
    }
    const AccountModelPtr device = co_await account()->get();
    if (!device) {
        // The registration's account did not list this device as active, so none was stored.
        co_return failure(ErrorKind::Unexpected, QStringLiteral("no account after the automatic registration"));
    }
    if (device->isSampleMail()) {
        co_return co_await changeAccountData(std::move(login), std::move(password));
    }
    co_return failure(deviceHasAccount());
}

coroutines::Task<AccessTier> effectiveAccessTier(AccountRepository& repository)
{
    const auto property = repository.accessTier();
    co_return co_await property->get();
}

} // namespace tanvex::common::account
