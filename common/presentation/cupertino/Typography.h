#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <limits>

namespace tanvex::common::cupertino {

// A text style of the kit. An attribute that is not a number (sizes) or 0 (weight) is
// unspecified: it comes from the style the text is merged with.
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(int fontWeight MEMBER fontWeight CONSTANT)

public:
    static constexpr double Unspecified = std::numeric_limits<double>::quiet_NaN();

    double fontSize = Unspecified; // sp
    double lineHeight = Unspecified; // sp
    int fontWeight = 0; // 100..900, 0: unspecified

    [[nodiscard]] bool isUnspecified() const
    {
        return std::isnan(fontSize) && std::isnan(lineHeight) && fontWeight == 0;
    }
    // `base` with this style's specified attributes applied (sizes as pixel sizes).
    Q_INVOKABLE QFont applyTo(const QFont& base) const;

    friend bool operator==(const TextStyle& a, const TextStyle& b)
    {
        auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
        return same(a.fontSize, b.fontSize) && same(a.lineHeight, b.lineHeight) && a.fontWeight == b.fontWeight;
    }
};

// The eleven text styles of the kit.
class Typography {
    Q_GADGET
    QML_VALUE_TYPE(typography)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle largeTitle MEMBER largeTitle CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle title1 MEMBER title1 CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle title2 MEMBER title2 CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle title3 MEMBER title3 CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle headline MEMBER headline CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle body MEMBER body CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle callout MEMBER callout CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle subheadline MEMBER subheadline CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle footnote MEMBER footnote CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle caption1 MEMBER caption1 CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::TextStyle caption2 MEMBER caption2 CONSTANT)

public:
    TextStyle largeTitle{34, 41};
    TextStyle title1{28, 34};
    TextStyle title2{22, 28};
    TextStyle title3{20, 25};
    TextStyle headline{17, 22, 600};
    TextStyle body{17, 22};
    TextStyle callout{16, 21};
    TextStyle subheadline{15, 20};
    TextStyle footnote{13, 18};
    TextStyle caption1{12, 16};
    TextStyle caption2{11, 13};

    friend bool operator==(const Typography&, const Typography&) = default;
};

} // namespace tanvex::common::cupertino
