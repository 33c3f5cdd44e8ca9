#pragma once

#include "common/core/text/TextData.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tanvex::common::presentation {

// One snackbar message: its text, its look and how long it stays (none: the manager computes
// it from the text). In QML: `info.text` (a TextData), `info.type`, `info.durationMs` (-1: none).
class SnackBarInfo {
    Q_GADGET
    QML_VALUE_TYPE(snackBarInfo)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(Type type MEMBER type CONSTANT)
    Q_PROPERTY(qint64 durationMs READ durationMs CONSTANT)

public:
    enum Type { Info, Success, Error };
    Q_ENUM(Type)

    text::TextData text;
    Type type = Info;
    std::optional<std::chrono::milliseconds> duration;

    [[nodiscard]] static SnackBarInfo info(text::TextData text,
                                           std::optional<std::chrono::milliseconds> duration = std::nullopt)
    {
        return {std::move(text), Info, duration};
    }
    [[nodiscard]] static SnackBarInfo success(text::TextData text,
                                              std::optional<std::chrono::milliseconds> duration = std::nullopt)
    {
        return {std::move(text), Success, duration};
    }
    [[nodiscard]] static SnackBarInfo error(text::TextData text,
                                            std::optional<std::chrono::milliseconds> duration = std::nullopt)
    {
        return {std::move(text), Error, duration};
    }

    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }
    [[nodiscard]] qint64 durationMs() const { return duration ? duration->count() : -1; }

    friend bool operator==(const SnackBarInfo&, const SnackBarInfo&) = default;
};

[[nodiscard]] size_t qHash(const SnackBarInfo& info, size_t seed = 0);
// "SnackBarInfo(text=..., type=Info, duration=1.5s)" ("null" without a duration).
[[nodiscard]] QString toString(const SnackBarInfo& info);

} // namespace tanvex::common::presentation
