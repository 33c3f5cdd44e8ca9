#pragma once

#include <QString>
#include <QStringList>

namespace tanvex::common::network {

// Members that carry credentials; their values never leave the program in analytics.
[[nodiscard]] const QStringList& credentialMembers();
[[nodiscard]] bool isCredentialMember(QStringView name);

// JSON text with the value of every credential member, at any depth, replaced by "". Text that
// is not JSON, or has no such member, is returned as it is.
[[nodiscard]] QString redactJsonSecrets(const QString& text);

// An encoded query ("a=1&token=x") with the values of credential parameters emptied.
[[nodiscard]] QString redactQuerySecrets(const QString& encodedQuery);

} // namespace tanvex::common::network
