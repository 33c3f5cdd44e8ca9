#include "common/core/cache/settings/SettingsFileFormat.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <random>

// Qt's own INI format is the reference: the same keys give the same text, and every text reads
// back to the values Qt reads from it.
namespace tanvex::common::settings {
namespace {

QString describe(const QSettings::SettingsMap& values)
{
    QString text;
    QDebug(&text) << values;
    return text;
}

// What Qt writes for `values`, in a file of its own (Qt keeps what it read of a file by name).
QByteArray qtText(const QSettings::SettingsMap& values)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.conf"));
    {
        QSettings qt(path, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            qt.setValue(it.key(), it.value());
        }
        qt.sync();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What Qt reads from `text`.
QSettings::SettingsMap qtValues(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
    file.close();
    QSettings qt(path, QSettings::IniFormat);
    QSettings::SettingsMap values;
    for (const QString& key : qt.allKeys()) {
        // Qt also lists keys it never finds: an empty one, and one that it looks up by another
        // name (the name a group of it gets).
        qt.beginGroup(key);
        const QString lookedUpAs = qt.group();
        qt.endGroup();
        if (!key.isEmpty() && lookedUpAs == key) {
            values.insert(key, qt.value(key));
        }
    }
    return values;
}

// The texts among `values` that are null rather than empty ("key" or "key[item]"): a caller
// tells them apart, a comparison of the values does not.
QStringList nullTexts(const QSettings::SettingsMap& values)
{
    QStringList found;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull()) {
            found.append(it.key());
        } else if (it.value().typeId() == QMetaType::QStringList) {
            const QStringList items = it.value().toStringList();
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (items.at(i).isNull()) {
                    found.append(QStringLiteral("%1[%2]").arg(it.key()).arg(i));
                }
            }
        }
    }
    return found;
}

// Our values of `text` are the ones Qt reads from it, empty and null texts alike.
void expectReadAsQtReads(const QSettings::SettingsMap& ours, const QByteArray& text)
{
    const QSettings::SettingsMap qt = qtValues(text);
    EXPECT_EQ(ours, qt) << describe(ours).toStdString();
    EXPECT_EQ(nullTexts(ours), nullTexts(qt));
}

struct Written {
    const char* name;
    QSettings::SettingsMap values;
};

void PrintTo(const Written& w, std::ostream* os)
{
    *os << w.name;
}

class WrittenTextTest : public ::testing::TestWithParam<Written> {};

TEST_P(WrittenTextTest, IsQtsTextAndReadsBackAsQtReadsIt)
{
    const QByteArray ours = settingsFileText(GetParam().values);
    EXPECT_EQ(ours, qtText(GetParam().values));
    expectReadAsQtReads(settingsFileValues(ours), ours);
}

QString withNull()
{
    return QStringLiteral("a") + QChar(0) + QStringLiteral("1b");
}

INSTANTIATE_TEST_SUITE_P(Values, WrittenTextTest,
                         ::testing::Values(Written{"Kinds",
                                                   {{"flag", true},
                                                    {"count", 5},
                                                    {"big", QVariant::fromValue<qlonglong>(-123456789012)},
                                                    {"ratio", 1.5f},
                                                    {"weight", 0.1},
                                                    {"name", QStringLiteral("hello")},
                                                    {"empty", QString()}}},
                                           Written{"TextThatNeedsEscapesOrQuotes",
                                                   {{"json", QStringLiteral(R"({"a":[1,2],"b":"x=y;z"})")},
                                                    {"lines", QStringLiteral("one\ntwo\r\nthree\tfour\\five\a\b\f\v")},
                                                    {"spaces", QStringLiteral("  padded  ")},
                                                    {"at", QStringLiteral("@not a kind")},
                                                    {"controls", QStringLiteral("\x01"
                                                                                "f\x1f"
                                                                                "9")},
                                                    {"null", withNull()},
                                                    {"unicode",
                                                     QStringLiteral(u"h\u00e9llo \u20ac \U0001F600 \u4e2d\u6587")}}},
                                           Written{"KeysAndSections",
                                                   {{"plain.key-name_1", 1},
                                                    {"with space", 2},
                                                    {QStringLiteral(u"k\u00e9y\u4e2d"), 3},
                                                    {"group/key", 4},
                                                    {"group/deeper/key", 5},
                                                    {"General/key", 6},
                                                    {"general/key", 7},
                                                    {"a b/c", 8},
                                                    {"%percent", 9}}},
                                           Written{"ListsAndOtherKinds",
                                                   {{"list", QStringList{QStringLiteral("a"), QStringLiteral("@b"),
                                                                         QStringLiteral(" c"), QStringLiteral("d,e")}},
                                                    {"emptyList", QStringList{}},
                                                    {"listOfOne", QStringList{QStringLiteral("only")}},
                                                    {"variants", QVariantList{1, QStringLiteral("two")}},
                                                    {"variantOfOne", QVariantList{5}},
                                                    {"bytes", QByteArray("x\0\x80y", 4)},
                                                    {"rect", QRect(1, 2, 3, 4)},
                                                    {"size", QSize(5, 6)},
                                                    {"point", QPoint(-7, 8)},
                                                    {"time", QDateTime::fromMSecsSinceEpoch(86400000, Qt::UTC)},
                                                    {"invalid", QVariant()}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Read {
    const char* name;
    QByteArray text;
};

void PrintTo(const Read& r, std::ostream* os)
{
    *os << r.name;
}

class ReadTextTest : public ::testing::TestWithParam<Read> {};

TEST_P(ReadTextTest, GivesTheValuesQtReads)
{
    const QSettings::SettingsMap ours = settingsFileValues(GetParam().text);
    expectReadAsQtReads(ours, GetParam().text);
    EXPECT_FALSE(ours.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTextTest,
    ::testing::Values(
        Read{"HandWritten", "kept=yes\n  spaced  =  value with spaces  \t\nempty=\n"},
        Read{"CommentsAndStrayLines", "; a comment\n[General]\na=1 ; trailing comment\nnot a key\n;b=2\nc=3\n"},
        Read{"WindowsLineEndsAndMark", "\xef\xbb\xbf[s]\r\nc=3\r\n\r\n[General]\r\na=1\r\nb=\"two\"\r\n"},
        // A hand-edited file saved with a byte order mark before its first key.
        Read{"MarkBeforeTheFirstKey", "\xef\xbb\xbf  spaced=1\nb=2\n[s]\nc=3\n"},
        Read{"TwoMarks", "\xef\xbb\xbf\xef\xbb\xbf"
                         "first=1\n"},
        Read{"EmptyValues", "empty=\nspaces=   \nquoted=\"\"\nlist=, ,\"\"\nbackslash=\\"},
        Read{"QuotesAndEscapes",
             R"(a="quoted, with comma"
b=half "quoted" text
c=\"escaped\" \\ \a\b\f\n\r\t\v\?\'\q
d=\x41\x42c \101\102 \x20AC end
e="keeps spaces  "   after
f=trailing escaped space\ 
g=ends with backslash\)"
             "\n"},
        Read{"ContinuedLines", "a=first\\\nsecond\nb=\"line\nbreak in quotes\"\nc=win\\\r\ndows\n"},
        Read{"Lists", "a=1, 2 , \"3, 4\",  five\nb=@@x, y\nc=@Invalid()\nd=one,\ne=@Rect(1 2 3 4), x\n"},
        Read{"Kinds", "a=@ByteArray(bytes)\nb=@String(a\\0b)\nc=@Rect(1 2 3 4)\nd=@Size(5 6)\ne=@Point(7 8)\n"
                      "f=@Invalid()\ng=@@at\nh=@Rect(1 2)\ni=@Unknown(x)\nj=@\n"},
        Read{"Sections", "top=1\n[group]\nkey=2\n[%General]\nkey=3\n[GENERAL]\nmore=4\n[sp%20ace]\nx=5\n[a\\b]\nc=6\n"
                         "[group]\nagain=7\n[unclosed\nu=8\n[ spaced ] tail\nv=9\n"},
        Read{"EscapedKeys", "k%E9y=1\n%U4E2D%U6587=2\nbad%zz=3\nend%=4\nshort%U12=5\nslash\\in\\key=6\n"},
        Read{"Utf8", "name=h\xc3\xa9llo \xe2\x82\xac\n\xe4\xb8\xad=\xe6\x96\x87\n"},
        // Keys Qt keeps but never finds: empty, or with a leading, trailing or doubled '/'.
        Read{"OddSlashes", "kept=1\n=1\na//b=1\n/k=1\nk/=1\n \\ =1\n\\\\x=1\na/ /b=1\n[s/]\nk=1\n[/s]\nk=1\n[s]\n=1\n"
                           "/k=1\nk\\=1\n[]\nk=1\n[s\\\\t]\nk=1\n[s\\t]\nk=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts of keys and sections made of slashes, backslashes, escapes and spaces, seeded: each reads
// as Qt reads it.
TEST(SettingsFileFormatFuzzTest, KeysWithOddSlashesReadAsQtReadsThem)
{
    static const char* const pieces[] = {"a", "b", "/", "//", "\\", " ", "%2F", "%5C", "%", "General"};
    std::mt19937 random(20261229);
    const auto name = [&] {
        QByteArray text;
        for (int n = int(random() % 4); n >= 0; --n) {
            text += pieces[random() % std::size(pieces)];
        }
        return text;
    };
    for (int round = 0; round < 1000; ++round) {
        QByteArray text;
        for (int lines = 1 + int(random() % 5); lines > 0; --lines) {
            text += random() % 3 == 0 ? '[' + name() + "]\n" : name() + '=' + QByteArray::number(round) + '\n';
        }
        SCOPED_TRACE(text.toStdString());
        expectReadAsQtReads(settingsFileValues(text), text);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

} // namespace
} // namespace tanvex::common::settings
