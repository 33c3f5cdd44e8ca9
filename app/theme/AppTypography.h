#pragma once

#include "app/theme/AppFontFamily.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <utility>

class QQmlEngine;
class QJSEngine;

namespace tanvex::app {

// A partial text style: what is set replaces the attribute of the style it is merged into,
// the rest (family, line height, ...) stays.
class AppTextStyle {
    Q_GADGET
    QML_VALUE_TYPE(appTextStyle)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double pixelSize MEMBER pixelSize CONSTANT)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize CONSTANT)
    Q_PROPERTY(int fontWeight MEMBER fontWeight CONSTANT)

public:
    QColor color; // invalid: unspecified
    double pixelSize = 0; // dp; 0: unspecified
    int fontWeight = 0; // 0: unspecified

    [[nodiscard]] int fontPixelSize() const { return pixelSize > 0 ? wholePixelSize(pixelSize) : 0; }
    // `base` with the size and weight of this style where they are set.
    Q_INVOKABLE [[nodiscard]] QFont applyTo(const QFont& base) const;

    bool operator==(const AppTextStyle&) const = default;
};

// The app's two font families and the pop-up text styles, for C++ and as the QML singleton
// `AppTypography`:
//   Text { font: AppTypography.mainFont(600, 15) }
//   Text { font: AppTypography.titleStyle.applyTo(AppTypography.mainFont()); color: AppTypography.titleStyle.color }
class AppTypography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString mainFamily READ mainFamily CONSTANT)
    Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)
    Q_PROPERTY(tanvex::app::AppTextStyle titleStyle READ titleStyle CONSTANT)
    Q_PROPERTY(tanvex::app::AppTextStyle descriptionStyle READ descriptionStyle CONSTANT)

public:
    explicit AppTypography(QObject* parent = nullptr);

    // The families, loaded on first use and kept for the process.
    [[nodiscard]] static const AppFontFamily& main();
    [[nodiscard]] static const AppFontFamily& display();
    // Makes this thread's text engines of the main family at each (weight, pixel size) and draws
    // the Latin letters, the digits and common punctuation in each once: what a screen's first
    // frame would otherwise do for its texts.
    static void prepareMainFonts(const QList<std::pair<int, int>>& styles);
    // text1, 22.5 dp, weight 600.
    [[nodiscard]] static AppTextStyle titleStyle();
    // text2, 15 dp.
    [[nodiscard]] static AppTextStyle descriptionStyle();

    [[nodiscard]] QString mainFamily() const { return main().familyName(); }
    [[nodiscard]] QString displayFamily() const { return display().familyName(); }
    Q_INVOKABLE [[nodiscard]] QFont mainFont(int weight = 400, double pixelSize = 14) const;
    Q_INVOKABLE [[nodiscard]] QFont displayFont(int weight = 400, double pixelSize = 14) const;
};

} // namespace tanvex::app
