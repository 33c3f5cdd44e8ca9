#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tanvex::common::accent {

// Pictures of the element a bubble points at.
struct BitmapImage {
    QImage bitmap;
    [[nodiscard]] QSizeF size() const { return bitmap.size(); }
    bool operator==(const BitmapImage& o) const { return bitmap.cacheKey() == o.bitmap.cacheKey(); }
};
struct ResourceImage {
    QString resId;
    QSizeF size;
    bool operator==(const ResourceImage&) const = default;
};
using AccentImageInfo = std::variant<BitmapImage, ResourceImage>;

[[nodiscard]] QSizeF sizeOf(const AccentImageInfo& info);

// Where the element is and what it looks like; in dp when dpSize, else in pixels.
struct AccentInfo {
    QPointF imageTopStartRaw;
    AccentImageInfo imageInfo;
    bool dpSize = false;

    [[nodiscard]] QPointF imageTopStart(double density) const
    {
        return dpSize ? imageTopStartRaw * density : imageTopStartRaw;
    }
    [[nodiscard]] QSizeF imageSize(double density) const
    {
        return dpSize ? sizeOf(imageInfo) : sizeOf(imageInfo) / density;
    }
    bool operator==(const AccentInfo&) const = default;
};

struct AccentMessageItem {
    enum class Type { AffiliateInstructions, AffiliateUnavailable };
    enum class VerticalPlacement { Above, Below };

    AccentInfo accentInfo;
    Type type = Type::AffiliateInstructions;
    double textSize = 16.0; // dp
    VerticalPlacement vPlacement = VerticalPlacement::Below;
    std::shared_ptr<std::function<void()>> imageAction; // compared by identity; none does nothing
    std::shared_ptr<std::function<void()>> onOutsideClick; // compared by identity; none does nothing
    bool outSideDismissable = true;

    bool operator==(const AccentMessageItem&) const = default;
};

struct AffiliateSupport {
    bool operator==(const AffiliateSupport&) const = default;
};
using AccentMessageAction = std::variant<AffiliateSupport>;

// The one bubble shown and the actions taken in it (one per process).
class AccentManager {
public:
    explicit AccentManager(coroutines::CoroutineScope scope = app::applicationScope()) : m_scope(std::move(scope)) {}

    [[nodiscard]] coroutines::StateFlow<std::optional<AccentMessageItem>> message() const
    {
        return m_message.asStateFlow();
    }
    [[nodiscard]] coroutines::SharedFlow<AccentMessageAction> actionFlow() const { return m_actions.asSharedFlow(); }

    void showMessage(AccentMessageItem item) { m_message.setValue(std::move(item)); }
    void hide() { m_message.setValue(std::nullopt); }
    // Emits on the application scope; waits there for the collectors present, dropped without any.
    void sendAction(AccentMessageAction action)
    {
        m_scope.launch([actions = m_actions, action]() -> coroutines::Task<void> { co_await actions.emit(action); });
    }

private:
    coroutines::CoroutineScope m_scope;
    coroutines::MutableStateFlow<std::optional<AccentMessageItem>> m_message{std::nullopt};
    coroutines::MutableSharedFlow<AccentMessageAction> m_actions;
};

} // namespace tanvex::common::accent
