/*
 * Turns the compiled-in array of key and text pairs into a hash map from AppString to QString,
 * which later calls share.
 */
#include "app/resources/TestStrings.h"

namespace tanvex::app {

namespace {

struct EnglishText {
    AppString key;
    const char* text; // UTF-8
};

// (key, text) pairs generated from texts/en.json.
constexpr EnglishText kEnglishTexts[] = {
#include "app/resources/TestStringsTable.inc"
};

} // namespace

const std::unordered_map<AppString, QString>& testStrings()
{
    // The static's initializer runs once, even if several threads make the first call together.
    static const std::unordered_map<AppString, QString> table = [] {
        std::unordered_map<AppString, QString> map;
        map.reserve(std::size(kEnglishTexts));
        for (const EnglishText& pair : kEnglishTexts) {
            // emplace keeps the first text if a key repeats.
            map.emplace(pair.key, QString::fromUtf8(pair.text));
        }
        return map;
    }();
    return table;
}

} // namespace tanvex::app
