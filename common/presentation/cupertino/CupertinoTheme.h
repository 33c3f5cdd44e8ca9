#pragma once

#include "common/presentation/cupertino/ColorScheme.h"
#include "common/presentation/cupertino/CupertinoHapticFeedback.h"
#include "common/presentation/cupertino/LocalsProvider.h"
#include "common/presentation/cupertino/Shapes.h"
#include "common/presentation/cupertino/Typography.h"

#include <QColor>

namespace tanvex::common::cupertino {

class CupertinoThemeAttached;

// Installs the kit's look for the items inside it: the colour scheme (by default the dark one
// when the desktop is dark, else the light one), the shapes, the text styles, the content colour
// (the scheme's `label`), the text style (`body`), the press indication colour (the content
// colour outside this theme at alpha 0.1) and the haptic service.
//   CupertinoTheme { anchors.fill: parent; colorScheme: CupertinoTokens.darkColorScheme(); Content {} }
// Anything inside reads the values as `CupertinoTheme.colorScheme`, `CupertinoTheme.contentColor`...
class CupertinoTheme : public tanvex::common::cupertino::LocalsProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(tanvex::common::cupertino::CupertinoThemeAttached)
    Q_PROPERTY(tanvex::common::cupertino::ColorScheme colorScheme READ colorScheme WRITE setColorScheme RESET
                   resetColorScheme NOTIFY localsChanged)
    Q_PROPERTY(tanvex::common::cupertino::Shapes shapes READ shapes WRITE setShapes NOTIFY localsChanged)
    Q_PROPERTY(
        tanvex::common::cupertino::Typography typography READ typography WRITE setTypography NOTIFY localsChanged)
    Q_PROPERTY(tanvex::common::cupertino::HapticFeedback* hapticFeedback READ hapticFeedback WRITE setHapticFeedback
                   NOTIFY localsChanged)

public:
    explicit CupertinoTheme(QQuickItem* parent = nullptr);
    ~CupertinoTheme() override;

    [[nodiscard]] ColorScheme colorScheme() const;
    void setColorScheme(const ColorScheme& scheme);
    void resetColorScheme();
    [[nodiscard]] Shapes shapes() const { return m_shapes; }
    void setShapes(const Shapes& shapes);
    [[nodiscard]] Typography typography() const { return m_typography; }
    void setTypography(const Typography& typography);
    [[nodiscard]] HapticFeedback* hapticFeedback() const;
    void setHapticFeedback(HapticFeedback* service);

    [[nodiscard]] std::optional<QVariant> localValue(Local local) const override;

    static CupertinoThemeAttached* qmlAttachedProperties(QObject* object);

protected:
    void componentComplete() override;

private:
    std::optional<ColorScheme> m_colorScheme;
    Shapes m_shapes;
    Typography m_typography;
    QPointer<HapticFeedback> m_haptics;
    CupertinoThemeAttached* m_outside = nullptr;
};

// Gives its items another content colour (the colour of text and icons drawn in them).
class ContentColorProvider : public tanvex::common::cupertino::LocalsProvider {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY localsChanged)

public:
    explicit ContentColorProvider(QQuickItem* parent = nullptr) : LocalsProvider(parent) {}
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] std::optional<QVariant> localValue(Local local) const override;

private:
    QColor m_color{Qt::black};
};

// What an item sees of the theme around it (`CupertinoTheme.xxx`). Outside any theme: the light
// scheme, the default shapes and text styles, black content, an unspecified text style, black at
// alpha 0.1 for the indication and no haptics.
class CupertinoThemeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tanvex::common::cupertino::ColorScheme colorScheme READ colorScheme NOTIFY changed)
    Q_PROPERTY(tanvex::common::cupertino::Shapes shapes READ shapes NOTIFY changed)
    Q_PROPERTY(tanvex::common::cupertino::Typography typography READ typography NOTIFY changed)
    Q_PROPERTY(QColor contentColor READ contentColor NOTIFY changed)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle textStyle READ textStyle NOTIFY changed)
    Q_PROPERTY(QColor indicationColor READ indicationColor NOTIFY changed)
    Q_PROPERTY(tanvex::common::cupertino::HapticFeedback* hapticFeedback READ hapticFeedback NOTIFY changed)

public:
    explicit CupertinoThemeAttached(QObject* attachee);

    [[nodiscard]] ColorScheme colorScheme() const;
    [[nodiscard]] Shapes shapes() const;
    [[nodiscard]] Typography typography() const;
    [[nodiscard]] QColor contentColor() const;
    [[nodiscard]] TextStyle textStyle() const;
    [[nodiscard]] QColor indicationColor() const;
    [[nodiscard]] HapticFeedback* hapticFeedback() const;

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] std::optional<QVariant> find(Local local) const;
    LocalsWatcher* m_watcher;
};

// The colour with its alpha replaced by `alpha` (0..1).
[[nodiscard]] QColor withAlpha(const QColor& color, double alpha);

} // namespace tanvex::common::cupertino
