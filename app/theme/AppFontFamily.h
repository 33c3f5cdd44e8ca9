#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace tanvex::app {

// One face of a family: a font resource of the catalogue (its name, without "font:") and the
// weight it serves in the family (which may differ from the weight inside the file).
struct FontFace {
    QString resource;
    int weight;
};

// A font family made of the app's font resources. The files are registered with the font
// database once per process; a face is then picked by the weight it serves, never by the
// weight written in its file.
class AppFontFamily {
public:
    struct LoadedFace {
        FontFace face;
        QString family; // as the font database knows the file
        QString styleName; // the file's style ("Extra Light", "Semi Bold", ...)
    };

    explicit AppFontFamily(std::vector<FontFace> faces);

    [[nodiscard]] const std::vector<LoadedFace>& faces() const { return m_faces; }
    // False when a face could not be loaded (the family then serves what did load).
    [[nodiscard]] bool complete() const { return m_complete; }
    [[nodiscard]] QString familyName() const;

    // The face for `weight`: the one serving it, else the nearest by the CSS rule (below 400
    // lighter faces first, above 500 heavier ones first, in between up to 500 first). Null for
    // a family without faces.
    [[nodiscard]] const LoadedFace* faceFor(int weight) const;
    // A font drawn with faceFor(weight) at `pixelSize` (logical pixels, so dp).
    [[nodiscard]] QFont font(int weight = 400, double pixelSize = 14) const;

private:
    std::vector<LoadedFace> m_faces;
    bool m_complete = true;
};

// Font pixel sizes are whole numbers in Qt: the size rounded, halves up (22.5 -> 23), at least 1.
[[nodiscard]] int wholePixelSize(double pixelSize);

// The faces of the main family ("sf_*") and of the display family ("display_*", without
// display_light), in table order.
[[nodiscard]] const std::vector<FontFace>& mainFontFaces();
[[nodiscard]] const std::vector<FontFace>& displayFontFaces();

} // namespace tanvex::app
