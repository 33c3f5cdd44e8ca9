/*
 * Translates Apple hardware identifiers, such as "iPhone10,3", into readable product names. Two
 * constant arrays, one for iOS devices and one for Macs, are the source; build turns each into an
 * ordered table, and the Catalog constructor joins these into a third table and a hash for
 * lookups. Everything is created together when a public method is first called and stays unchanged
 * afterwards. The table getters return references into that single object, while decodeIdentifier
 * asks the hash and gives an unknown identifier back as it came.
 */
#include "common/core/utils/AppleDeviceCatalog.h"

#include <QHash>

namespace tanvex::common::utils {

namespace {

// One identifier and its product name, both string literals, so the pointers stay valid for the
// whole run. The order of the rows is the order of the public tables. In the present rows no
// identifier occurs twice, neither within an array nor across the two; a repeated one would not
// add an entry but replace the earlier name.
struct Row {
    // Matched exactly, including case and comma, so it has to be spelled as the device reports it.
    // The first three iOS rows are processor architectures, not models: "i386", "x86_64" and
    // "arm64" all give "iPhone Simulator". For a Mac, callers therefore have to pass the model,
    // such as "Mac14,2", and not the architecture.
    const char* identifier;
    // Read as Latin-1 by build. Several identifiers may share a name, as "iPhone10,3" and
    // "iPhone10,6" are both "iPhone X", so a name can't be turned back into one identifier.
    const char* name;
};

// clang-format off
constexpr Row kIos[] = {
    {"i386", "iPhone Simulator"},
    {"x86_64", "iPhone Simulator"},
    {"arm64", "iPhone Simulator"},
    {"iPhone1,1", "iPhone"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5c"},
    {"iPhone5,4", "iPhone 5c"},
    {"iPhone6,1", "iPhone 5s"},
    {"iPhone6,2", "iPhone 5s"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},
    {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},
    {"iPhone8,4", "iPhone SE (1st generation)"},
    {"iPhone9,1", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"},
    {"iPhone9,3", "iPhone 7"},
    {"iPhone9,4", "iPhone 7 Plus"},
    {"iPhone10,1", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"},
    {"iPhone10,4", "iPhone 8"},
    {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,6", "iPhone X"},
    {"iPhone11,2", "iPhone XS"},
    {"iPhone11,4", "iPhone XS Max"},
    {"iPhone11,6", "iPhone XS Max"},
    {"iPhone11,8", "iPhone XR"},
    {"iPhone12,1", "iPhone 11"},
    {"iPhone12,3", "iPhone 11 Pro"},
    {"iPhone12,5", "iPhone 11 Pro Max"},
    {"iPhone12,8", "iPhone SE (2nd generation)"},
    {"iPhone13,1", "iPhone 12 mini"},
    {"iPhone13,2", "iPhone 12"},
    {"iPhone13,3", "iPhone 12 Pro"},
    {"iPhone13,4", "iPhone 12 Pro Max"},
    {"iPhone14,2", "iPhone 13 Pro"},
    {"iPhone14,3", "iPhone 13 Pro Max"},
    {"iPhone14,4", "iPhone 13 mini"},
    {"iPhone14,5", "iPhone 13"},
    {"iPhone14,6", "iPhone SE (3rd generation)"},
    {"iPhone14,7", "iPhone 14"},
    {"iPhone14,8", "iPhone 14 Plus"},
    {"iPhone15,2", "iPhone 14 Pro"},
    {"iPhone15,3", "iPhone 14 Pro Max"},
    {"iPhone15,4", "iPhone 15"},
    {"iPhone15,5", "iPhone 15 Plus"},
    {"iPhone16,1", "iPhone 15 Pro"},
    {"iPhone16,2", "iPhone 15 Pro Max"},
    {"iPhone17,1", "iPhone 16 Pro"},
    {"iPhone17,2", "iPhone 16 Pro Max"},
    {"iPhone17,3", "iPhone 16"},
    {"iPhone17,4", "iPhone 16 Plus"},
    {"iPhone17,5", "iPhone 16e"},
    {"iPhone18,1", "iPhone 17 Pro"},
    {"iPhone18,2", "iPhone 17 Pro Max"},
    {"iPhone18,3", "iPhone 17"},
    {"iPhone18,4", "iPhone Air"},
    {"iPad1,1", "iPad"},
    {"iPad1,2", "iPad"},
    {"iPad2,1", "iPad 2"},
    {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad mini"},
    {"iPad2,6", "iPad mini"},
    {"iPad2,7", "iPad mini"},
    {"iPad3,1", "iPad (3rd generation)"},
    {"iPad3,2", "iPad (3rd generation)"},
    {"iPad3,3", "iPad (3rd generation)"},
    {"iPad3,4", "iPad (4th generation)"},
    {"iPad3,5", "iPad (4th generation)"},
    {"iPad3,6", "iPad (4th generation)"},
    {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},
    {"iPad4,3", "iPad Air"},
    {"iPad4,4", "iPad mini 2"},
    {"iPad4,5", "iPad mini 2"},
    {"iPad4,6", "iPad mini 2"},
    {"iPad4,7", "iPad mini 3"},
    {"iPad4,8", "iPad mini 3"},
    {"iPad4,9", "iPad mini 3"},
    {"iPad5,1", "iPad mini 4"},
    {"iPad5,2", "iPad mini 4"},
    {"iPad5,3", "iPad Air 2"},
    {"iPad5,4", "iPad Air 2"},
    {"iPad6,3", "iPad Pro (9.7-inch)"},
    {"iPad6,4", "iPad Pro (9.7-inch)"},
    {"iPad6,7", "iPad Pro (12.9-inch)"},
    {"iPad6,8", "iPad Pro (12.9-inch)"},
    {"iPad6,11", "iPad (5th generation)"},
    {"iPad6,12", "iPad (5th generation)"},
    {"iPad7,1", "iPad Pro (12.9-inch) (2nd generation)"},
    {"iPad7,2", "iPad Pro (12.9-inch) (2nd generation)"},
    {"iPad7,3", "iPad Pro (10.5-inch)"},
    {"iPad7,4", "iPad Pro (10.5-inch)"},
    {"iPad7,5", "iPad (6th generation)"},
    {"iPad7,6", "iPad (6th generation)"},
    {"iPad7,11", "iPad (7th generation)"},
    {"iPad7,12", "iPad (7th generation)"},
    {"iPad8,1", "iPad Pro (11-inch)"},
    {"iPad8,2", "iPad Pro (11-inch)"},
    {"iPad8,3", "iPad Pro (11-inch)"},
    {"iPad8,4", "iPad Pro (11-inch)"},
    {"iPad8,5", "iPad Pro (12.9-inch) (3rd generation)"},
    {"iPad8,6", "iPad Pro (12.9-inch) (3rd generation)"},
    {"iPad8,7", "iPad Pro (12.9-inch) (3rd generation)"},
    {"iPad8,8", "iPad Pro (12.9-inch) (3rd generation)"},
    {"iPad8,9", "iPad Pro (11-inch) (2nd generation)"},
    {"iPad8,10", "iPad Pro (11-inch) (2nd generation)"},
    {"iPad8,11", "iPad Pro (12.9-inch) (4th generation)"},
    {"iPad8,12", "iPad Pro (12.9-inch) (4th generation)"},
    {"iPad11,1", "iPad mini (5th generation)"},
    {"iPad11,2", "iPad mini (5th generation)"},
    {"iPad11,3", "iPad Air (3rd generation)"},
    {"iPad11,4", "iPad Air (3rd generation)"},
    {"iPad11,6", "iPad (8th generation)"},
    {"iPad11,7", "iPad (8th generation)"},
    {"iPad12,1", "iPad (9th generation)"},
    {"iPad12,2", "iPad (9th generation)"},
    {"iPad13,1", "iPad Air (4th generation)"},
    {"iPad13,2", "iPad Air (4th generation)"},
    {"iPad13,4", "iPad Pro (11-inch) (3rd generation)"},
    {"iPad13,5", "iPad Pro (11-inch) (3rd generation)"},
    {"iPad13,6", "iPad Pro (11-inch) (3rd generation)"},
    {"iPad13,7", "iPad Pro (11-inch) (3rd generation)"},
    {"iPad13,8", "iPad Pro (12.9-inch) (5th generation)"},
    {"iPad13,9", "iPad Pro (12.9-inch) (5th generation)"},
    {"iPad13,10", "iPad Pro (12.9-inch) (5th generation)"},
    {"iPad13,11", "iPad Pro (12.9-inch) (5th generation)"},
    {"iPad13,16", "iPad Air (5th generation)"},
    {"iPad13,17", "iPad Air (5th generation)"},
    {"iPad13,18", "iPad (10th generation)"},
    {"iPad13,19", "iPad (10th generation)"},
    {"iPad14,1", "iPad mini (6th generation)"},
    {"iPad14,2", "iPad mini (6th generation)"},
    {"iPad14,3", "iPad Pro (11-inch) (4th generation)"},
    {"iPad14,4", "iPad Pro (11-inch) (4th generation)"},
    {"iPad14,5", "iPad Pro (12.9-inch) (6th generation)"},
    {"iPad14,6", "iPad Pro (12.9-inch) (6th generation)"},
    {"iPad14,8", "iPad Air 11-inch (M2)"},
    {"iPad14,9", "iPad Air 11-inch (M2)"},
    {"iPad14,10", "iPad Air 13-inch (M2)"},
    {"iPad14,11", "iPad Air 13-inch (M2)"},
    {"iPad15,3", "iPad Air 11-inch (M3)"},
    {"iPad15,4", "iPad Air 11-inch (M3)"},
    {"iPad15,5", "iPad Air 13-inch (M3)"},
    {"iPad15,6", "iPad Air 13-inch (M3)"},
    {"iPad15,7", "iPad (A16)"},
    {"iPad15,8", "iPad (A16)"},
    {"iPad16,1", "iPad mini (A17 Pro)"},
    {"iPad16,2", "iPad mini (A17 Pro)"},
    {"iPad16,3", "iPad Pro 11-inch (M4)"},
    {"iPad16,4", "iPad Pro 11-inch (M4)"},
    {"iPad16,5", "iPad Pro 13-inch (M4)"},
    {"iPad16,6", "iPad Pro 13-inch (M4)"},
    {"iPad17,1", "iPad Pro 11-inch (M5)"},
    {"iPad17,2", "iPad Pro 11-inch (M5)"},
    {"iPad17,3", "iPad Pro 13-inch (M5)"},
    {"iPad17,4", "iPad Pro 13-inch (M5)"},
    {"iPod1,1", "iPod touch"},
    {"iPod2,1", "iPod touch (2nd generation)"},
    {"iPod3,1", "iPod touch (3rd generation)"},
    {"iPod4,1", "iPod touch (4th generation)"},
    {"iPod5,1", "iPod touch (5th generation)"},
    {"iPod7,1", "iPod touch (6th generation)"},
    {"iPod9,1", "iPod touch (7th generation)"},
};

// Some identifiers cover several models; their names then stand in one string, separated by " | ",
// as for "iMac9,1" with its 20-inch and 24-inch versions. Nothing here splits that string, so
// callers receive it whole. The prefix doesn't always tell the kind of machine: "Mac14,2" is a
// MacBook Air, "Mac14,3" a Mac mini and "Mac14,8" a Mac Pro, so the name for a new "Mac" number
// can't be derived from its neighbours and needs a row of its own.
constexpr Row kMac[] = {
    {"iMac9,1", "iMac (20-inch, Early 2009) | iMac (24-inch, Early 2009)"},
    {"iMac10,1", "iMac (21.5-inch, Late 2009) | iMac (27-inch, Late 2009)"},
    {"iMac11,2", "iMac (21.5-inch, Mid 2010)"},
    {"iMac11,3", "iMac (27-inch, Mid 2010)"},
    {"iMac12,1", "iMac (21.5-inch, Mid 2011)"},
    {"iMac12,2", "iMac (27-inch, Mid 2011)"},
    {"iMac13,1", "iMac (21.5-inch, Late 2012)"},
    {"iMac13,2", "iMac (27-inch, Late 2012)"},
    {"iMac14,1", "iMac (21.5-inch, Late 2013)"},
    {"iMac14,2", "iMac (27-inch, Late 2013)"},
    {"iMac14,4", "iMac (21.5-inch, Mid 2014)"},
    {"iMac15,1", "iMac (Retina 5K, 27-inch, Late 2014) | iMac (Retina 5K, 27-inch, Mid 2015)"},
    {"iMac16,1", "iMac (21.5-inch, Late 2015)"},
    {"iMac16,2", "iMac (Retina 4K, 21.5-inch, Late 2015)"},
    {"iMac17,1", "iMac (Retina 5K, 27-inch, Late 2015)"},
    {"iMac18,1", "iMac (21.5-inch, 2017)"},
    {"iMac18,2", "iMac (Retina 4K, 21.5-inch, 2017)"},
    {"iMac18,3", "iMac (Retina 5K, 27-inch, 2017)"},
    {"iMac19,1", "iMac (Retina 5K, 27-inch, 2019)"},
    {"iMac19,2", "iMac (Retina 4K, 21.5-inch, 2019)"},
    {"iMac20,1", "iMac (Retina 5K, 27-inch, 2020)"},
    {"iMac20,2", "iMac (Retina 5K, 27-inch, 2020)"},
    {"iMac21,1", "iMac (24-inch, M1, 2021)"},
    {"iMac21,2", "iMac (24-inch, M1, 2021)"},
    {"iMacPro1,1", "iMac Pro (2017)"},
    {"Mac13,1", "Mac Studio (2022)"},
    {"Mac13,2", "Mac Studio (2022)"},
    {"Mac14,2", "MacBook Air (M2, 2022)"},
    {"Mac14,3", "Mac mini (2023)"},
    {"Mac14,5", "MacBook Pro (14-inch, 2023)"},
    {"Mac14,6", "MacBook Pro (16-inch, 2023)"},
    {"Mac14,7", "MacBook Pro (13-inch, M2, 2022)"},
    {"Mac14,8", "Mac Pro (2023) | Mac Pro (Rack, 2023)"},
    {"Mac14,9", "MacBook Pro (14-inch, 2023)"},
    {"Mac14,10", "MacBook Pro (16-inch, 2023)"},
    {"Mac14,12", "Mac mini (2023)"},
    {"Mac14,13", "Mac Studio (2023)"},
    {"Mac14,14", "Mac Studio (2023)"},
    {"Mac14,15", "MacBook Air (15-inch, M2, 2023)"},
    {"Mac15,3", "MacBook Pro (14-inch, Nov 2023)"},
    {"Mac15,4", "iMac (24-inch, 2023, Two ports)"},
    {"Mac15,5", "iMac (24-inch, 2023, Four ports)"},
    {"Mac15,6", "MacBook Pro (14-inch, Nov 2023)"},
    {"Mac15,7", "MacBook Pro (16-inch, Nov 2023)"},
    {"Mac15,8", "MacBook Pro (14-inch, Nov 2023)"},
    {"Mac15,9", "MacBook Pro (16-inch, Nov 2023)"},
    {"Mac15,10", "MacBook Pro (14-inch, Nov 2023)"},
    {"Mac15,11", "MacBook Pro (16-inch, Nov 2023)"},
    {"Mac15,12", "MacBook Air (13-inch, M3, 2024)"},
    {"Mac15,13", "MacBook Air (15-inch, M3, 2024)"},
    {"Mac15,14", "Mac Studio (2025)"},
    {"Mac16,1", "MacBook Pro (14-inch, 2024)"},
    {"Mac16,2", "iMac (24-inch, 2024, Two ports)"},
    {"Mac16,3", "iMac (24-inch, 2024, Four ports)"},
    {"Mac16,5", "MacBook Pro (16-inch, 2024)"},
    {"Mac16,6", "MacBook Pro (14-inch, 2024)"},
    {"Mac16,7", "MacBook Pro (16-inch, 2024)"},
    {"Mac16,8", "MacBook Pro (14-inch, 2024)"},
    {"Mac16,9", "Mac Studio (2025)"},
    {"Mac16,10", "Mac mini (2024)"},
    {"Mac16,11", "Mac mini (2024)"},
    {"Mac16,12", "MacBook Air (13-inch, M4, 2025)"},
    {"Mac16,13", "MacBook Air (15-inch, M4, 2025)"},
    {"Mac17,2", "MacBook Pro (14-inch, M5)"},
    {"MacBook5,2", "MacBook (13-inch, Early 2009) | MacBook (13-inch, Mid 2009)"},
    {"MacBook6,1", "MacBook (13-inch, Late 2009)"},
    {"MacBook7,1", "MacBook (13-inch, Mid 2010)"},
    {"MacBook8,1", "MacBook (Retina, 12-inch, Early 2015)"},
    {"MacBook9,1", "MacBook (Retina, 12-inch, Early 2016)"},
    {"MacBook10,1", "MacBook (Retina, 12-inch, 2017)"},
    {"MacBookAir2,1", "MacBook Air (Mid 2009)"},
    {"MacBookAir3,1", "MacBook Air (11-inch, Late 2010)"},
    {"MacBookAir3,2", "MacBook Air (13-inch, Late 2010)"},
    {"MacBookAir4,1", "MacBook Air (11-inch, Mid 2011)"},
    {"MacBookAir4,2", "MacBook Air (13-inch, Mid 2011)"},
    {"MacBookAir5,1", "MacBook Air (11-inch, Mid 2012)"},
    {"MacBookAir5,2", "MacBook Air (13-inch, Mid 2012)"},
    {"MacBookAir6,1", "MacBook Air (11-inch, Early 2014) | MacBook Air (11-inch, Mid 2013)"},
    {"MacBookAir6,2", "MacBook Air (13-inch, Early 2014) | MacBook Air (13-inch, Mid 2013)"},
    {"MacBookAir7,1", "MacBook Air (11-inch, Early 2015)"},
    {"MacBookAir7,2", "MacBook Air (13-inch, 2017) | MacBook Air (13-inch, Early 2015)"},
    {"MacBookAir8,1", "MacBook Air (Retina, 13-inch, 2018)"},
    {"MacBookAir8,2", "MacBook Air (Retina, 13-inch, 2019)"},
    {"MacBookAir9,1", "MacBook Air (Retina, 13-inch, 2020)"},
    {"MacBookAir10,1", "MacBook Air (M1, 2020)"},
    {"MacBookPro4,1", "MacBook Pro (15-inch, Early 2008) | MacBook Pro (17-inch, Early 2008)"},
    {"MacBookPro5,1", "MacBook Pro (15-inch, Late 2008)"},
    {"MacBookPro5,2", "MacBook Pro (17-inch, Early 2009) | MacBook Pro (17-inch, Mid 2009)"},
    {"MacBookPro5,3", "MacBook Pro (15-inch, 2.53GHz, Mid 2009) | MacBook Pro (15-inch, Mid 2009)"},
    {"MacBookPro5,5", "MacBook Pro (13-inch, Mid 2009)"},
    {"MacBookPro6,1", "MacBook Pro (17-inch, Mid 2010)"},
    {"MacBookPro6,2", "MacBook Pro (15-inch, Mid 2010)"},
    {"MacBookPro7,1", "MacBook Pro (13-inch, Mid 2010)"},
    {"MacBookPro8,1", "MacBook Pro (13-inch, Early 2011) | MacBook Pro (13-inch, Late 2011)"},
    {"MacBookPro8,2", "MacBook Pro (15-inch, Early 2011) | MacBook Pro (15-inch, Late 2011)"},
    {"MacBookPro8,3", "MacBook Pro (17-inch, Early 2011) | MacBook Pro (17-inch, Late 2011)"},
    {"MacBookPro9,1", "MacBook Pro (15-inch, Mid 2012)"},
    {"MacBookPro9,2", "MacBook Pro (13-inch, Mid 2012)"},
    {"MacBookPro10,1", "MacBook Pro (Retina, 15-inch, Early 2013) | MacBook Pro (Retina, 15-inch, Mid 2012)"},
    {"MacBookPro10,2", "MacBook Pro (Retina, 13-inch, Early 2013) | MacBook Pro (Retina, 13-inch, Late 2012)"},
    {"MacBookPro11,1", "MacBook Pro (Retina, 13-inch, Late 2013) | MacBook Pro (Retina, 13-inch, Mid 2014)"},
    {"MacBookPro11,2", "MacBook Pro (Retina, 15-inch, Late 2013) | MacBook Pro (Retina, 15-inch, Mid 2014)"},
    {"MacBookPro11,3", "MacBook Pro (Retina, 15-inch, Late 2013) | MacBook Pro (Retina, 15-inch, Mid 2014)"},
    {"MacBookPro11,4", "MacBook Pro (Retina, 15-inch, Mid 2015)"},
    {"MacBookPro11,5", "MacBook Pro (Retina, 15-inch, Mid 2015)"},
    {"MacBookPro12,1", "MacBook Pro (Retina, 13-inch, Early 2015)"},
    {"MacBookPro13,1", "MacBook Pro (13-inch, 2016, Two Thunderbolt 3 ports)"},
    {"MacBookPro13,2", "MacBook Pro (13-inch, 2016, Four Thunderbolt 3 ports)"},
    {"MacBookPro13,3", "MacBook Pro (15-inch, 2016)"},
    {"MacBookPro14,1", "MacBook Pro (13-inch, 2017, Two Thunderbolt 3 ports)"},
    {"MacBookPro14,2", "MacBook Pro (13-inch, 2017, Four Thunderbolt 3 ports)"},
    {"MacBookPro14,3", "MacBook Pro (15-inch, 2017)"},
    {"MacBookPro15,1", "MacBook Pro (15-inch, 2018) | MacBook Pro (15-inch, 2019)"},
    {"MacBookPro15,2", "MacBook Pro (13-inch, 2018, Four Thunderbolt 3 ports) | MacBook Pro (13-inch, 2019, Four Thunderbolt 3 ports)"},
    {"MacBookPro15,3", "MacBook Pro (15-inch, 2019)"},
    {"MacBookPro15,4", "MacBook Pro (13-inch, 2019, Two Thunderbolt 3 ports)"},
    {"MacBookPro16,1", "MacBook Pro (16-inch, 2019)"},
    {"MacBookPro16,2", "MacBook Pro (13-inch, 2020, Four Thunderbolt 3 ports)"},
    {"MacBookPro16,3", "MacBook Pro (13-inch, 2020, Two Thunderbolt 3 ports)"},
    {"MacBookPro16,4", "MacBook Pro (16-inch, 2019)"},
    {"MacBookPro17,1", "MacBook Pro (13-inch, M1, 2020)"},
    {"MacBookPro18,1", "MacBook Pro (16-inch, 2021)"},
    {"MacBookPro18,2", "MacBook Pro (16-inch, 2021)"},
    {"MacBookPro18,3", "MacBook Pro (14-inch, 2021)"},
    {"MacBookPro18,4", "MacBook Pro (14-inch, 2021)"},
    {"Macmini3,1", "Mac mini (Early 2009) | Mac mini (Late 2009)"},
    {"Macmini4,1", "Mac mini (Mid 2010)"},
    {"Macmini5,1", "Mac mini (Mid 2011)"},
    {"Macmini5,2", "Mac mini (Mid 2011)"},
    {"Macmini6,1", "Mac mini (Late 2012)"},
    {"Macmini6,2", "Mac mini (Late 2012)"},
    {"Macmini7,1", "Mac mini (Late 2014)"},
    {"Macmini8,1", "Mac mini (2018)"},
    {"Macmini9,1", "Mac mini (M1, 2020)"},
    {"MacPro4,1", "Mac Pro (Early 2009)"},
    {"MacPro5,1", "Mac Pro (Mid 2010) | Mac Pro (Mid 2012) | Mac Pro Server (Mid 2010) | Mac Pro Server (Mid 2012)"},
    {"MacPro6,1", "Mac Pro (Late 2013)"},
    {"MacPro7,1", "Mac Pro (2019) | Mac Pro (Rack, 2019)"},
};
// clang-format on

// Insertion-ordered put: a repeated identifier replaces the value and keeps its position.
void put(AppleDeviceCatalog::Table& table, QHash<QString, qsizetype>& positions, const QString& id, const QString& name)
{
    // positions maps each identifier to its index in the table, which spares a search through the
    // rows. The indexes stay right because rows are only appended or renamed, not removed or
    // moved. The two arguments belong together: both have to start empty and be changed through
    // this function alone.
    const auto it = positions.constFind(id);
    if (it != positions.constEnd()) {
        // With the rows (a, 1), (b, 2), putting (a, 3) gives (a, 3), (b, 2). The stored index
        // remains correct, and the return that follows keeps a second row for the same identifier
        // from being appended.
        table[std::size_t(*it)].second = name;
        return;
    }
    // The size before the append is the index the new row is about to get: 0 for an empty table, 2
    // when two rows exist. This line has to stay ahead of emplace_back, since the size read
    // afterwards would be one too high.
    positions.insert(id, qsizetype(table.size()));
    table.emplace_back(id, name);
}

// Taking the array by reference lets the compiler deduce N, so the loop covers each row and no
// separate count has to be kept up when rows are added. Going through put gives the source tables
// the same treatment of repeated identifiers as the joined one.
template <std::size_t N>
AppleDeviceCatalog::Table build(const Row (&rows)[N])
{
    AppleDeviceCatalog::Table table;
    // Needed only during the build; it is dropped on return and just the table is kept.
    QHash<QString, qsizetype> positions;
    for (const Row& r : rows) {
        // The literals are converted to QString once, here, so that later reads of the tables need
        // no conversion.
        put(table, positions, QString::fromLatin1(r.identifier), QString::fromLatin1(r.name));
    }
    return table;
}

// The finished data in one object. Members are initialised in declaration order and before the
// constructor body runs, so ios and mac are complete when the body reads them to fill the other
// two. Each table holds its own rows, and a later change to one would not reach the others; that
// they agree rests on the object being handed out as const.
struct Catalog {
    AppleDeviceCatalog::Table ios = build(kIos);
    AppleDeviceCatalog::Table mac = build(kMac);
    // The iOS rows come first, then the Mac rows, each in source order, so "iMac9,1" directly
    // follows "iPod9,1".
    AppleDeviceCatalog::Table all;
    // Holds the same pairs as the joined table, keyed by identifier, because finding a name in a
    // table would mean going through its rows.
    QHash<QString, QString> lookup;

    Catalog()
    {
        // A fresh index for the joined table. Those made in build refer to other tables and would
        // not fit: "iMac9,1" has index 0 in mac, but comes after all the iOS rows here.
        QHash<QString, qsizetype> positions;
        // The list holds pointers, so neither table is copied. Its order matters: if both tables
        // had the same identifier, the row would keep its iOS position and take the Mac name.
        for (const auto* table : {&ios, &mac}) {
            for (const auto& [id, name] : *table) {
                put(all, positions, id, name);
            }
        }
        // Runs after the join and reads its result, not the two source tables, so that a replaced
        // name is also the one a lookup finds. Identifiers are already unique at this point, so no
        // insert overwrites another.
        for (const auto& [id, name] : all) {
            lookup.insert(id, name);
        }
    }
};

const Catalog& catalog()
{
    // Constructed on the first call and not at program start, so a caller that runs during static
    // initialisation still gets complete tables. The language runs the construction once even when
    // several threads call at the same time; the others wait until it is done.
    static const Catalog c;
    return c;
}

} // namespace

// Asking for one table builds the whole catalog if it doesn't exist yet, so the first call to any
// of these methods carries the full cost. The reference leads into the static object, and callers
// may keep it without copying the table.
const AppleDeviceCatalog::Table& AppleDeviceCatalog::IOS()
{
    return catalog().ios;
}

const AppleDeviceCatalog::Table& AppleDeviceCatalog::MAC()
{
    return catalog().mac;
}

const AppleDeviceCatalog::Table& AppleDeviceCatalog::ALL()
{
    // Joined beforehand in the constructor, so a call does no merging.
    return catalog().all;
}

// An exact, case-sensitive lookup in which the identifier doubles as the fallback. "iPhone14,5"
// gives "iPhone 13", while one without a row, say "iPhone99,9", comes back unchanged, and so does
// an empty string. Callers thus still have a text to show for a model that the tables lack. They
// can recognise that case by comparing the result with the input, since no row has a name equal to
// its identifier.
QString AppleDeviceCatalog::decodeIdentifier(const QString& identifier)
{
    return catalog().lookup.value(identifier, identifier);
}

} // namespace tanvex::common::utils
