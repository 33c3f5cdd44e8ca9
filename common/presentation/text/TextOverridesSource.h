#pragma once

#include "common/core/coroutines/Flow.h"

#include <QHash>
#include <QString>

namespace tanvex::common::presentation {

// Texts of the remote configuration that replace bundle texts: key -> (language -> text).
using TextOverrides = QHash<QString, QHash<QString, QString>>;

// What the strings manager needs of the remote configuration store: the stream of its text
// overrides ("override_strings"), the current value first.
class TextOverridesSource {
public:
    virtual ~TextOverridesSource() = default;
    [[nodiscard]] virtual coroutines::Flow<TextOverrides> overrideStrings() const = 0;
};

} // namespace tanvex::common::presentation
