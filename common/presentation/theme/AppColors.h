#pragma once

#include "common/core/result/Error.h"
#include "common/presentation/theme/Brush.h"
#include "common/presentation/theme/Color.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::common::presentation {

// The theme's 29 named colours. `AppColors::Default` holds the built-in values; code reads them
// as `AppColors::Default.bg1` (the static colours) unless a screen provides another set. Equal
// when all 29 colours are; a copy with changed fields is an ordinary copy and assignment.
struct AppColors {
    Color grey1;
    Color grey2;
    Color grey3;
    Color grey4;
    Color white;
    Color black;
    Color black2;
    Color bg1;
    Color bg2;
    Color bg3;
    Color bg4;
    Color text1;
    Color text2;
    Color divider;
    Color accent1;
    Color accent1Variant;
    Color accent2;
    Color accent2Variant;
    Color orangeLight;
    Color error;
    Color gradient1Start;
    Color gradient1End;
    Color gradient2Start;
    Color gradient2End;
    Color bgAccent;
    Color bannerExpiredTint;
    Color greenDeep;
    Color redDeep;
    Color green1;

    // Derived, computed from the fields when read.
    [[nodiscard]] constexpr Color text1SemiTransparent() const { return text1.withAlpha(0.65f); }
    [[nodiscard]] Brush gradient1() const { return horizontalGradient({gradient1Start, gradient1End}); }
    [[nodiscard]] Brush gradient1Brush() const { return gradient1(); }
    [[nodiscard]] Brush gradient2Brush() const { return horizontalGradient({gradient2Start, gradient2End}); }
    [[nodiscard]] static Brush greenGradient1()
    {
        return horizontalGradient({Color::fromArgb(0xFF1CECBF), Color::fromArgb(0xFF02C39A)});
    }

    static const AppColors Default;

    friend constexpr bool operator==(const AppColors&, const AppColors&) = default;
};

inline constexpr AppColors AppColors::Default = {
    Color::fromArgb(0xFF1D1F28), Color::fromArgb(0xFF2E3038), Color::fromArgb(0xFF545761), Color::fromArgb(0xFF343740),
    Color::fromArgb(0xFFFFFFFF), Color::fromArgb(0xFF000000), Color::fromArgb(0xFF101010), Color::fromArgb(0xFF1D1F28),
    Color::fromArgb(0xFF2E3038), Color::fromArgb(0xFF454851), Color::fromArgb(0xFF343740), Color::fromArgb(0xFFFFFFFF),
    Color::fromArgb(0xFF83858B), Color::fromArgb(0xFF454851), Color::fromArgb(0xFFFA3B1E), Color::fromArgb(0xFFFF5101),
    Color::fromArgb(0xFFFCEE21), Color::fromArgb(0xFFFFCC00), Color::fromArgb(0xFFFF8513), Color::fromArgb(0xFFFF1A1A),
    Color::fromArgb(0xFFFA3B1E), Color::fromArgb(0xFFFF5101), Color::fromArgb(0xFFFCEE21), Color::fromArgb(0xFFFF5101),
    Color::fromArgb(0xFFBD321D), Color::fromArgb(0xFFA93206), Color::fromArgb(0xFF00961C), Color::fromArgb(0xFF7B1000),
    Color::fromArgb(0xFF02C379),
};

// "AppColors(grey1=" ... ", green1=" ... ")", each colour in its toolkit text form.
[[nodiscard]] QString toString(const AppColors& colors);
// The fields' hashes combined in order with the multiplier 31.
[[nodiscard]] size_t qHash(const AppColors& colors, size_t seed = 0);

// "#" and eight lower-case hexadecimal digits: alpha, red, green, blue.
[[nodiscard]] QString hex(Color color);
// Reads a colour text back: the first character is dropped, the rest is one hexadecimal number
// (at least one digit, no sign) whose low 32 bits are the ARGB value, so "#FF0000" is a
// transparent colour. Anything else is a number-format failure.
[[nodiscard]] Result<Color> ColorHex(const QString& text);
// A trimmed text starting with "#" read by ColorHex; anything else (or a failure) gives none.
[[nodiscard]] std::optional<Color> parseColorValue(const std::optional<QString>& text);
// "horizontal(" or "vertical(" + at least two colour texts separated by "," + ")" gives a
// gradient (empty parts are left out, one bad colour spoils it); any other text a solid colour
// read by parseColorValue; a missing or blank text none.
[[nodiscard]] std::optional<Brush> parseBrushValue(const std::optional<QString>& text);

// QML access to the static colours and the colour texts: `AppColors.bg1`,
// `AppColors.parseBrush(item.background)`.
class AppColorsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppColors)
    QML_SINGLETON
    Q_PROPERTY(QColor grey1 READ grey1 CONSTANT)
    Q_PROPERTY(QColor grey2 READ grey2 CONSTANT)
    Q_PROPERTY(QColor grey3 READ grey3 CONSTANT)
    Q_PROPERTY(QColor grey4 READ grey4 CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QColor black2 READ black2 CONSTANT)
    Q_PROPERTY(QColor bg1 READ bg1 CONSTANT)
    Q_PROPERTY(QColor bg2 READ bg2 CONSTANT)
    Q_PROPERTY(QColor bg3 READ bg3 CONSTANT)
    Q_PROPERTY(QColor bg4 READ bg4 CONSTANT)
    Q_PROPERTY(QColor text1 READ text1 CONSTANT)
    Q_PROPERTY(QColor text1SemiTransparent READ text1SemiTransparent CONSTANT)
    Q_PROPERTY(QColor text2 READ text2 CONSTANT)
    Q_PROPERTY(QColor divider READ divider CONSTANT)
    Q_PROPERTY(QColor accent1 READ accent1 CONSTANT)
    Q_PROPERTY(QColor accent1Variant READ accent1Variant CONSTANT)
    Q_PROPERTY(QColor accent2 READ accent2 CONSTANT)
    Q_PROPERTY(QColor accent2Variant READ accent2Variant CONSTANT)
    Q_PROPERTY(QColor orangeLight READ orangeLight CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor gradient1Start READ gradient1Start CONSTANT)
    Q_PROPERTY(QColor gradient1End READ gradient1End CONSTANT)
    Q_PROPERTY(QColor gradient2Start READ gradient2Start CONSTANT)
    Q_PROPERTY(QColor gradient2End READ gradient2End CONSTANT)
    Q_PROPERTY(QColor bgAccent READ bgAccent CONSTANT)
    Q_PROPERTY(QColor bannerExpiredTint READ bannerExpiredTint CONSTANT)
    Q_PROPERTY(QColor greenDeep READ greenDeep CONSTANT)
    Q_PROPERTY(QColor redDeep READ redDeep CONSTANT)
    Q_PROPERTY(QColor green1 READ green1 CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QColor grey1() { return AppColors::Default.grey1.toQColor(); }
    [[nodiscard]] static QColor grey2() { return AppColors::Default.grey2.toQColor(); }
    [[nodiscard]] static QColor grey3() { return AppColors::Default.grey3.toQColor(); }
    [[nodiscard]] static QColor grey4() { return AppColors::Default.grey4.toQColor(); }
    [[nodiscard]] static QColor white() { return AppColors::Default.white.toQColor(); }
    [[nodiscard]] static QColor black() { return AppColors::Default.black.toQColor(); }
    [[nodiscard]] static QColor black2() { return AppColors::Default.black2.toQColor(); }
    [[nodiscard]] static QColor bg1() { return AppColors::Default.bg1.toQColor(); }
    [[nodiscard]] static QColor bg2() { return AppColors::Default.bg2.toQColor(); }
    [[nodiscard]] static QColor bg3() { return AppColors::Default.bg3.toQColor(); }
    [[nodiscard]] static QColor bg4() { return AppColors::Default.bg4.toQColor(); }
    [[nodiscard]] static QColor text1() { return AppColors::Default.text1.toQColor(); }
    [[nodiscard]] static QColor text2() { return AppColors::Default.text2.toQColor(); }
    [[nodiscard]] static QColor divider() { return AppColors::Default.divider.toQColor(); }
    [[nodiscard]] static QColor accent1() { return AppColors::Default.accent1.toQColor(); }
    [[nodiscard]] static QColor accent1Variant() { return AppColors::Default.accent1Variant.toQColor(); }
    [[nodiscard]] static QColor accent2() { return AppColors::Default.accent2.toQColor(); }
    [[nodiscard]] static QColor accent2Variant() { return AppColors::Default.accent2Variant.toQColor(); }
    [[nodiscard]] static QColor orangeLight() { return AppColors::Default.orangeLight.toQColor(); }
    [[nodiscard]] static QColor error() { return AppColors::Default.error.toQColor(); }
    [[nodiscard]] static QColor gradient1Start() { return AppColors::Default.gradient1Start.toQColor(); }
    [[nodiscard]] static QColor gradient1End() { return AppColors::Default.gradient1End.toQColor(); }
    [[nodiscard]] static QColor gradient2Start() { return AppColors::Default.gradient2Start.toQColor(); }
    [[nodiscard]] static QColor gradient2End() { return AppColors::Default.gradient2End.toQColor(); }
    [[nodiscard]] static QColor bgAccent() { return AppColors::Default.bgAccent.toQColor(); }
    [[nodiscard]] static QColor bannerExpiredTint() { return AppColors::Default.bannerExpiredTint.toQColor(); }
    [[nodiscard]] static QColor greenDeep() { return AppColors::Default.greenDeep.toQColor(); }
    [[nodiscard]] static QColor redDeep() { return AppColors::Default.redDeep.toQColor(); }
    [[nodiscard]] static QColor green1() { return AppColors::Default.green1.toQColor(); }
    [[nodiscard]] static QColor text1SemiTransparent() { return AppColors::Default.text1SemiTransparent().toQColor(); }

    Q_INVOKABLE static QString hex(const QColor& color);
    // The colour of a colour text, or an invalid colour.
    Q_INVOKABLE static QColor parseColor(const QString& text);
    // The brush of a background text; `valid` tells whether there was one.
    Q_INVOKABLE static QVariant parseBrush(const QString& text);
    Q_INVOKABLE static tanvex::common::presentation::BrushValue gradient1Brush();
    Q_INVOKABLE static tanvex::common::presentation::BrushValue gradient2Brush();
    Q_INVOKABLE static tanvex::common::presentation::BrushValue greenGradient1();
};

} // namespace tanvex::common::presentation
