#pragma once

#include "common/core/text/TextData.h"
#include "common/presentation/model/AnyValue.h"
#include "common/presentation/theme/AppColors.h"

#include <QFont>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tanvex::common::presentation {

// One tab of a tab row. `type` identifies the tab (any value, compared by value; may be
// absent); `image` is an optional ImageData of the UI kit. In QML: `tab.text` (a TextData for
// Strings.text), `tab.selected`, `tab.tint`...
class TabInfo {
    Q_GADGET
    QML_VALUE_TYPE(tabInfo)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(QVariant type READ typeVariant CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QVariant image READ imageVariant CONSTANT)
    Q_PROPERTY(float imageSize MEMBER imageSize CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(QColor tint READ tintColor CONSTANT)

public:
    text::TextData text;
    AnyValue type;
    bool selected = false;
    AnyValue image;
    float imageSize = 20.0f;
    bool enabled = true;
    Color tint = AppColors::Default.accent1;

    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }
    [[nodiscard]] QVariant typeVariant() const { return type.toVariant(); }
    [[nodiscard]] QVariant imageVariant() const { return image.toVariant(); }
    [[nodiscard]] QColor tintColor() const { return tint.toQColor(); }

    friend bool operator==(const TabInfo&, const TabInfo&) = default;
};

// The seven fields' hashes combined in order with the multiplier 31.
[[nodiscard]] size_t qHash(const TabInfo& tab, size_t seed = 0);
// "TabInfo(text=..., type=..., selected=..., image=..., imageSize=..., enabled=..., tint=...)".
[[nodiscard]] QString toString(const TabInfo& tab);

// A colour computed where it is used, compared by identity.
class ColorProvider {
public:
    ColorProvider() = default;
    explicit ColorProvider(std::function<Color()> fn) : m_fn(std::make_shared<std::function<Color()>>(std::move(fn))) {}
    [[nodiscard]] Color operator()() const { return m_fn && *m_fn ? (*m_fn)() : Color{}; }
    [[nodiscard]] const void* identity() const { return m_fn.get(); }
    friend bool operator==(const ColorProvider& a, const ColorProvider& b) { return a.m_fn == b.m_fn; }

private:
    std::shared_ptr<std::function<Color()>> m_fn;
};

// The look of a tab row (no screen of the program builds one).
struct TabsAppearanceInfo {
    QFont mainTypography;
    float horizontalPadding = 0.0f;
    float cornerRadius = 0.0f;
    ColorProvider containerColor;
    ColorProvider pressedContainerColor;
    float verticalPadding = 0.0f;
    QFont unselectedTypography;

    friend bool operator==(const TabsAppearanceInfo&, const TabsAppearanceInfo&) = default;
};

[[nodiscard]] QString toString(const TabsAppearanceInfo& info);

} // namespace tanvex::common::presentation
