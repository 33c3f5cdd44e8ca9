#pragma once

#include <QString>

#include <memory>

namespace tanvex::common::utils {

// Handles the URL the application was opened with.
class DeeplinkHandlingUseCase {
public:
    virtual ~DeeplinkHandlingUseCase() = default;
    virtual void handle(const QString& url) = 0;

    // Does nothing.
    [[nodiscard]] static std::shared_ptr<DeeplinkHandlingUseCase> Stub();
};

} // namespace tanvex::common::utils
