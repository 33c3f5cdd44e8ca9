#pragma once

#include "common/features/account/AuthMethod.h"

namespace tanvex::common::auth {

// The sign-up screen's configuration as its view model takes it.
struct SignUpSetup {
    // An account was stored when the configuration was built: the sample-mail form.
    bool hasAccount = false;
    // The login tab shown first.
    account::AuthMethod method = account::AuthMethod::Phone;

    bool operator==(const SignUpSetup&) const = default;
};

} // namespace tanvex::common::auth
