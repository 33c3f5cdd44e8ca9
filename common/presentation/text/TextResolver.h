#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/result/Error.h"

#include <QString>
#include <QStringList>

namespace tanvex::common::presentation {

// The texts of one owner's bundle (the shared library's "common", the app's "common_xpl").
class TextResolver {
public:
    virtual ~TextResolver() = default;
    [[nodiscard]] virtual QString id() const = 0;
    // Returns once the resolver can answer.
    virtual coroutines::Task<void> awaitInitialSetup() = 0;
    // The text of `key` in `locale` (else in "en") formatted with `args`; "" when the bundle has
    // no such key. For drawing: it answers with what is loaded now.
    [[nodiscard]] virtual QString get(const QString& key, const QString& locale, const QStringList& args) const = 0;
    // The same, but a missing key is an invalid-argument failure.
    [[nodiscard]] virtual Result<QString> resolve(const QString& key, const QString& locale,
                                                  const QStringList& args) const = 0;
    // Changes whenever what get() answers may have changed (a bundle arrived).
    [[nodiscard]] virtual coroutines::StateFlow<quint64> revision() const
    {
        return coroutines::MutableStateFlow<quint64>(0).asStateFlow();
    }
};

} // namespace tanvex::common::presentation
