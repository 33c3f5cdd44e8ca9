/*
 * Lets tests run as the desktop or as a TV by installing a fixed app identity, and makes
 * GoogleTest print a QString as text when a comparison fails.
 */
#pragma once

#include "common/core/utils/Platform.h"
#include "tests/support/CaseText.h"

#include <QString>

#include <memory>

// Stays in the global namespace, QString's own, because GoogleTest finds it by argument-dependent
// lookup.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::app::testing {

// The desktop identity, or a TV one.
class TestIdentity final : public common::utils::AppIdentity {
public:
    explicit TestIdentity(bool tv) : m_tv(tv) {}
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
    // The one answer that varies; even the TV identity reports MacOS as its platform.
    bool isTv() const override { return m_tv; }

private:
    bool m_tv;
};

// Nothing here restores the previous identity.
inline void useIdentity(bool tv)
{
    common::utils::setIdentity(std::make_shared<TestIdentity>(tv));
}

} // namespace tanvex::app::testing
