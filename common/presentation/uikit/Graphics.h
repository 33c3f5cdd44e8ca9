#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace tanvex::common::uikit {

// The program paints frosted-glass areas as plain tints: blur stays off.
inline constexpr bool AppBlurEnabled = false;

// A haze tint: the colour with its alpha replaced by `alpha`.
[[nodiscard]] QColor hazeColor(const QColor& color, double alpha);

// QML access to the small drawing helpers: `Graphics.hazeColor(AppColors.bg1, 0.5)`.
class Graphics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool appBlurEnabled READ appBlurEnabled CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] static bool appBlurEnabled() { return AppBlurEnabled; }
    Q_INVOKABLE static QColor hazeColor(const QColor& color, double alpha = 1.0)
    {
        return uikit::hazeColor(color, alpha);
    }
    // A dp value, or 0 when it is absent (undefined or null).
    Q_INVOKABLE static double orZero(const QVariant& value);
};

// The density of the window an item is in, attached to any item:
//   Text { font.pixelSize: Density.sp(16) }   width: Density.screenSize.width
// `density` is device pixels per dp, `fontScale` the text scale (1 here: the desktop has no
// separate text scale); `screenSize` is the window's content size in dp.
class DensityAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double density READ density NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY changed)
    Q_PROPERTY(QSizeF screenSize READ screenSize NOTIFY changed)

public:
    explicit DensityAttached(QObject* owner);

    [[nodiscard]] double density() const;
    [[nodiscard]] double fontScale() const { return 1.0; }
    [[nodiscard]] QSizeF screenSize() const;
    // dp in device pixels, and the sp size that has this dp size.
    Q_INVOKABLE double px(double dp) const { return dp * density(); }
    Q_INVOKABLE double sp(double dp) const { return dp / fontScale(); }
    // The thickness of a line of `dp`, at least one device pixel so that a hairline still shows
    // on a screen of one pixel per dp.
    Q_INVOKABLE double hairline(double dp) const { return std::max(dp, 1.0 / density()); }

Q_SIGNALS:
    void changed();

private:
    void watchWindow();

    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
    QMetaObject::Connection m_screen;
};

class DensityQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Density)
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(tanvex::common::uikit::DensityAttached)

public:
    static DensityAttached* qmlAttachedProperties(QObject* owner) { return new DensityAttached(owner); }
};

} // namespace tanvex::common::uikit
