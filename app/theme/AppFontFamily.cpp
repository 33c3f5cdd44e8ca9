#include "app/theme/AppFontFamily.h"

#include "app/resources/Res.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRawFont>
#include <QResource>

#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcAppFonts, "tanvex.app.fonts")

namespace tanvex::app {

namespace {

// The bytes of a font file. A resource stored uncompressed is used where it lies, without a copy
// (compiled-in resources stay for the life of the process, and the font database and the font
// engines keep the bytes that long); anything else is read into memory.
QByteArray fontFileBytes(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Registers a font resource once per process; none when it cannot be read or used.
std::optional<AppFontFamily::LoadedFace> load(const FontFace& face)
{
    static QMutex mutex;
    static QHash<QString, std::optional<std::pair<QString, QString>>> loaded;
    QMutexLocker lock(&mutex);
    auto it = loaded.find(face.resource);
    if (it == loaded.end()) {
        std::optional<std::pair<QString, QString>> entry;
        const auto& fonts = Res::allFontResources();
        if (const auto* res = fonts.value(face.resource); res && !res->items.empty()) {
            const QByteArray data = fontFileBytes(resourceFilePath(res->items.front()));
            const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
            const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                entry.emplace(families.first(), QRawFont(data, 12).styleName());
            }
        }
        if (!entry) {
            qCWarning(lcAppFonts) << "font resource" << face.resource << "could not be loaded";
        }
        it = loaded.insert(face.resource, entry);
    }
    if (!*it) {
        return std::nullopt;
    }
    return AppFontFamily::LoadedFace{face, (*it)->first, (*it)->second};
}

} // namespace

int wholePixelSize(double pixelSize)
{
    return std::max(1, static_cast<int>(std::floor(pixelSize + 0.5)));
}

AppFontFamily::AppFontFamily(std::vector<FontFace> faces)
{
    for (const FontFace& face : faces) {
        if (auto loaded = load(face)) {
            m_faces.push_back(std::move(*loaded));
        } else {
            m_complete = false;
        }
    }
}

QString AppFontFamily::familyName() const
{
    return m_faces.empty() ? QString() : m_faces.front().family;
}

const AppFontFamily::LoadedFace* AppFontFamily::faceFor(int weight) const
{
    const LoadedFace* best = nullptr;
    // Lower rank wins: exact, then the preferred direction by distance, then the other one.
    auto rank = [weight](int w) {
        const int d = std::abs(w - weight);
        if (w == weight) {
            return 0;
        }
        bool preferred;
        if (weight >= 400 && weight <= 500) {
            preferred = w > weight && w <= 500;
        } else if (weight < 400) {
            preferred = w < weight;
        } else {
            preferred = w > weight;
        }
        return (preferred ? 0 : 1000) + d;
    };
    for (const LoadedFace& f : m_faces) {
        if (!best || rank(f.face.weight) < rank(best->face.weight)) {
            best = &f;
        }
    }
    return best;
}

QFont AppFontFamily::font(int weight, double pixelSize) const
{
    QFont font;
    if (const LoadedFace* face = faceFor(weight)) {
        font.setFamily(face->family);
        font.setStyleName(face->styleName); // selects the file, whatever weight it declares
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setPixelSize(wholePixelSize(pixelSize));
    return font;
}

const std::vector<FontFace>& mainFontFaces()
{
    static const std::vector<FontFace> faces = {
        {"sf_regular", 400}, {"sf_medium", 500}, {"sf_semibold", 600},
        {"sf_bold", 700},    {"sf_heavy", 800},  {"sf_light", 300},
    };
    return faces;
}

const std::vector<FontFace>& displayFontFaces()
{
    static const std::vector<FontFace> faces = {
        {"display_medium", 500}, {"display_regular", 400}, {"display_semibold", 600}, {"display_bold", 700},
        {"display_heavy", 800},  {"display_black", 900},   {"display_thin", 300},     {"display_ultralight", 200},
    };
    return faces;
}

} // namespace tanvex::app
