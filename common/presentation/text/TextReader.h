#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/text/TextData.h"

#include <optional>

namespace tanvex::common::presentation {

// Turns a TextData into its display string outside the UI (readText).
class TextReader {
public:
    virtual ~TextReader() = default;
    // No value and TextString answer at once; the resource kinds wait for the texts and the
    // language. Arguments and fragments are read one after the other, innermost first; the first
    // failing part fails the whole text.
    virtual coroutines::Task<Result<QString>> readText(std::optional<text::TextData> text) = 0;
};

} // namespace tanvex::common::presentation
