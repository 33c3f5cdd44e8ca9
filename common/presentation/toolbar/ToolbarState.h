#pragma once

#include "common/core/text/TextData.h"
#include "common/presentation/model/AnyValue.h"
#include "common/presentation/theme/AppColors.h"
#include "common/presentation/toolbar/AccentInfoResponder.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::presentation {

// A callback compared by identity: two callbacks are equal only when they are the same object.
class Callback {
public:
    Callback() = default;
    explicit Callback(std::function<void()> fn) : m_fn(std::make_shared<std::function<void()>>(std::move(fn))) {}
    void operator()() const
    {
        if (m_fn && *m_fn) {
            (*m_fn)();
        }
    }
    [[nodiscard]] explicit operator bool() const { return m_fn && *m_fn; }
    [[nodiscard]] size_t hash() const { return std::hash<const void*>()(m_fn.get()); }
    friend bool operator==(const Callback& a, const Callback& b) { return a.m_fn == b.m_fn; }

private:
    std::shared_ptr<std::function<void()>> m_fn;
};

// A toolbar button: its icon (an ImageData of the UI kit), the icon's tint, an optional accent
// responder and the action run when it is pressed. In QML: `action.image`, `action.tint`,
// `action.trigger()`.
class ToolbarAction {
    Q_GADGET
    QML_VALUE_TYPE(toolbarAction)
    Q_PROPERTY(QVariant image READ imageVariant CONSTANT)
    Q_PROPERTY(QColor tint READ tintColor CONSTANT)
    Q_PROPERTY(bool hasAccentResponder READ hasAccentResponder CONSTANT)

public:
    AnyValue image;
    Color tint = AppColors::Default.white;
    std::shared_ptr<AccentInfoResponder> accentResponderInfo;
    Callback action;

    ToolbarAction() = default;
    ToolbarAction(AnyValue image, Callback action) : image(std::move(image)), action(std::move(action)) {}
    ToolbarAction(AnyValue image, Color tint, std::shared_ptr<AccentInfoResponder> responder, Callback action)
        : image(std::move(image)), tint(tint), accentResponderInfo(std::move(responder)), action(std::move(action))
    {
    }

    // The side menu's button: `menuIcon` (the image of the UI kit's built-in menu icon), the
    // default tint, no responder.
    [[nodiscard]] static ToolbarAction menuAction(Callback onMenu, AnyValue menuIcon);

    Q_INVOKABLE void trigger() const { action(); }

    [[nodiscard]] QVariant imageVariant() const { return image.toVariant(); }
    [[nodiscard]] QColor tintColor() const { return tint.toQColor(); }
    [[nodiscard]] bool hasAccentResponder() const { return accentResponderInfo != nullptr; }

    friend bool operator==(const ToolbarAction&, const ToolbarAction&) = default;
};

// ((hash(image) * 31 + hash(tint)) * 31 + hash(responder)) * 31 + hash(action), 32-bit.
[[nodiscard]] size_t qHash(const ToolbarAction& a, size_t seed = 0);
// "ToolbarAction(image=..., tint=..., accentResponderInfo=... or null, action=...)".
[[nodiscard]] QString toString(const ToolbarAction& a);

// The toolbar at the head of a screen: title, leading and trailing buttons and the title the
// next screen's back button shows where the platform shows one. All optional.
class ToolbarState {
    Q_GADGET
    QML_VALUE_TYPE(toolbarState)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant leadingAction READ leadingVariant CONSTANT)
    Q_PROPERTY(QVariant trailingAction READ trailingVariant CONSTANT)
    Q_PROPERTY(QVariant iosBackTitle READ iosBackTitleVariant CONSTANT)

public:
    std::optional<text::TextData> title;
    std::optional<ToolbarAction> leadingAction;
    std::optional<ToolbarAction> trailingAction;
    std::optional<text::TextData> iosBackTitle;

    ToolbarState() = default;
    ToolbarState(std::optional<text::TextData> title, std::optional<ToolbarAction> leading,
                 std::optional<ToolbarAction> trailing, std::optional<text::TextData> iosBackTitle)
        : title(std::move(title)),
          leadingAction(std::move(leading)),
          trailingAction(std::move(trailing)),
          iosBackTitle(std::move(iosBackTitle))
    {
    }

    // The toolbar of a screen that shows none (all four absent).
    static const ToolbarState hidden;

    // QML sees TextData values (for Strings.text) and ToolbarAction values, or null.
    [[nodiscard]] QVariant titleVariant() const;
    [[nodiscard]] QVariant leadingVariant() const;
    [[nodiscard]] QVariant trailingVariant() const;
    [[nodiscard]] QVariant iosBackTitleVariant() const;

    friend bool operator==(const ToolbarState&, const ToolbarState&) = default;
};

[[nodiscard]] size_t qHash(const ToolbarState& s, size_t seed = 0);
// "ToolbarState(title=..., leadingAction=..., trailingAction=..., iosBackTitle=...)", "null" for
// an absent field.
[[nodiscard]] QString toString(const ToolbarState& s);

// A screen state: it exposes its toolbar as `toolbar()` or as a `toolbar` field (by convention
// the first field); a state with neither has none.
template <class S>
[[nodiscard]] std::optional<ToolbarState> toolbarOf(const S& state)
{
    if constexpr (requires {
                      { state.toolbar() } -> std::convertible_to<std::optional<ToolbarState>>;
                  }) {
        return state.toolbar();
    } else if constexpr (requires {
                             { state.toolbar } -> std::convertible_to<std::optional<ToolbarState>>;
                         }) {
        return state.toolbar;
    } else {
        return std::nullopt;
    }
}

} // namespace tanvex::common::presentation
