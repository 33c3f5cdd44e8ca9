#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tanvex::shell {

// An analytics event as the core hands it over.
struct FBEvent {
    std::optional<QString> key;
    double score = 0;
};

// The analytics core of the shell.
class FBCore {
public:
    virtual ~FBCore() = default;
    virtual void setup() = 0;
    virtual void trackEvent(const FBEvent& event, bool updateConversion, const QVariantMap& params) = 0;
};

class OnDeviceConversionReporter {
public:
    virtual ~OnDeviceConversionReporter() = default;
    virtual void reportEmail(const std::optional<QString>& email, const std::optional<QString>& phone) = 0;
};

} // namespace tanvex::shell
