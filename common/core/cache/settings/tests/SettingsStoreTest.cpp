/*
 * Drives a settings store over a real INI file in a temporary folder and checks what lands in the
 * file, what reads return and what open streams deliver. Two parameterised tables cover the stored
 * form of the value types and stored text that does not decode; the other tests cover clearing,
 * streams and failed writes. Tests write through the store, or put raw text straight into the
 * layer below it to skip the encoding, then look at the file, the layer or a second store. Tasks
 * run through await(), on the fixture's virtual clock.
 */
#include "common/core/cache/settings/tests/TempSettings.h"

#include "common/core/cache/settings/tests/FileSizeLimit.h"

#include "common/core/coroutines/Delay.h"
#include "tests/support/LoggedMessages.h"

#include <gmock/gmock.h>

#include <cmath>
#include <thread>

namespace tanvex::common::settings {
namespace {

using coroutines::Task;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Record {
    QString name;
    qint32 count = 0;
    // The round-trip check compares the decoded record with the written one, field by field.
    bool operator==(const Record&) const = default;
};
TANVEX_JSON_RECORD(Record, TANVEX_JSON_FIELD(name, "name"), TANVEX_JSON_FIELD(count, "count"))

const SettingsKey<bool>& flagKey()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid,
    // and the tables below can name a key by its function without building it during static
    // initialisation. The other key functions work the same way.
    static const auto key = settingsKey<bool>(QStringLiteral("flag"), false);
    return key;
}
const SettingsKey<qint32>& countKey()
{
    // A default other than 0 tells a fallback from a plain zero: a read that gives 7 with nothing
    // stored can only have taken it from the key.
    static const auto key = settingsKey<qint32>(QStringLiteral("count"), 7);
    return key;
}
const SettingsKey<qint64>& bigKey()
{
    static const auto key = settingsKey<qint64>(QStringLiteral("big"), 0);
    return key;
}
const SettingsKey<float>& ratioKey()
{
    static const auto key = settingsKey<float>(QStringLiteral("ratio"), 0.5f);
    return key;
}
const SettingsKey<QString>& nameKey()
{
    static const auto key = settingsKey<QString>(QStringLiteral("name"), QStringLiteral("none"));
    return key;
}
const SettingsKey<double>& weightKey()
{
    // Unlike float, double takes the JSON route, although its text (2.25) looks the same in the
    // file.
    static const auto key = settingsKey<double>(QStringLiteral("weight"), 1.0);
    return key;
}
const SettingsKey<QStringList>& listKey()
{
    static const auto key = settingsKey<QStringList>(QStringLiteral("list"), {QStringLiteral("default")});
    return key;
}
const SettingsKey<Record>& recordKey()
{
    static const auto key = settingsKey<Record>(QStringLiteral("record"), Record{QStringLiteral("d"), 1});
    return key;
}
const NullableSettingsKey<QString>& idKey()
{
    // Has no default: with nothing stored it reads as nullopt, and writing nullopt removes the
    // entry.
    static const auto key = nullableSettingsKey<QString>(QStringLiteral("id"));
    return key;
}

class SettingsStoreTest : public testing::TempSettings {};

// One kind of value: writes it through the store and reads it back through a fresh store.
struct StoredForm {
    const char* name;
    std::function<Task<void>(SettingsStore&)> write;
    // Gets the fixture as well, because await() and the clock it runs on live there.
    std::function<bool(SettingsStore&, SettingsStoreTest&)> readsBack;
    // The exact line in the file, with the INI escaping included. Text with a comma is also put in
    // outer quotes, as in the list of two and the record; a list of one, ["kept"], is written
    // without them.
    const char* line;
};

// Without this, GoogleTest would print the raw bytes of the struct in its messages.
void PrintTo(const StoredForm& f, std::ostream* os)
{
    *os << f.name;
}

class StoredFormTest : public SettingsStoreTest, public ::testing::WithParamInterface<StoredForm> {};

// V is deduced from the key and from the value, and both must agree exactly; hence the spelled-out
// qint64(...) and std::optional<QString>(...) in the table. The lambdas hold the key's function,
// not the key, and call it when the test runs.
template <class V, class S>
StoredForm form(const char* name, const SettingsKey<V, S>& (*key)(), V value, const char* line)
{
    return StoredForm{name, [key, value](SettingsStore& s) { return s.set(key(), value); },
                      [key, value](SettingsStore& s, SettingsStoreTest& t) { return t.await(s.get(key())) == value; },
                      line};
}

TEST_P(StoredFormTest, ValueIsKeptInTheFormOfItsDefaultsType)
{
    await(GetParam().write(*store));
    // Matching the whole file also proves that the write left no second entry behind.
    EXPECT_THAT(fileLines(), ElementsAre(QString::fromUtf8(GetParam().line)));
    // Read back from the file by another layer.
    SettingsStoreImpl again(std::make_shared<ObservableSettings>(path()));
    // The second layer has only the file to read from, so a value that lived just in the first
    // store's memory would fail here.
    EXPECT_TRUE(GetParam().readsBack(again, *this));
}

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores. The Long value lies above the 32-bit limit of 2147483647, so a store that cut it to
// an int would be caught.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredFormTest,
    ::testing::Values(
        form("Boolean", &flagKey, true, "flag=true"), form("Int", &countKey, 5, "count=5"),
        form("Long", &bigKey, qint64(123456789012), "big=123456789012"), form("Float", &ratioKey, 1.5f, "ratio=1.5"),
        form("String", &nameKey, QStringLiteral("hello"), "name=hello"),
        // Everything else is JSON text, stored as a string.
        form("DoubleAsJson", &weightKey, 2.25, "weight=2.25"),
        form("ListAsJson", &listKey, QStringList{QStringLiteral("a"), QStringLiteral("b")}, R"(list="[\"a\",\"b\"]")"),
        form("RecordAsJson", &recordKey, Record{QStringLiteral("x"), 3}, R"(record="{\"name\":\"x\",\"count\":3}")"),
        form("NullableStringKeepsItsQuotes", &idKey, std::optional<QString>(QStringLiteral("abc")), R"(id=\"abc\")")),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, NothingStoredReadsTheDefaultAndWritingTheDefaultStoresIt)
{
    EXPECT_EQ(await(store->get(flagKey())), false);
    EXPECT_EQ(await(store->get(countKey())), 7);
    EXPECT_EQ(await(store->get(listKey())), QStringList{QStringLiteral("default")});
    EXPECT_EQ(await(store->get(idKey())), std::nullopt);
    // Reading a default must not write it: the file stays empty until a value is set.
    EXPECT_TRUE(layer->keys().isEmpty());

    // The value equals the default, yet it is stored; an explicit 7 is not the same as nothing.
    await(store->set(countKey(), 7));
    EXPECT_THAT(fileLines(), ElementsAre(QStringLiteral("count=7")));
}

struct Undecodable {
    const char* name;
    const char* key;
    // Put into the layer as it stands, past the store's encoding, so it can be text the store
    // itself would not write for this key.
    const char* stored;
    std::function<bool(SettingsStore&, SettingsStoreTest&)> readsDefault;
};

void PrintTo(const Undecodable& u, std::ostream* os)
{
    *os << u.name;
}

class UndecodableTest : public SettingsStoreTest, public ::testing::WithParamInterface<Undecodable> {};

template <class V, class S>
std::function<bool(SettingsStore&, SettingsStoreTest&)> readsDefault(const SettingsKey<V, S>& (*key)())
{
    return [key](SettingsStore& s, SettingsStoreTest& t) {
        // A key without a default, such as idKey(), falls back to an empty V, which is nullopt
        // there.
        const V fallback = key().defaultValue() ? *key().defaultValue() : V{};
        // The one-off read and the first value of the stream are checked separately, since both
        // have to survive the bad text.
        return t.await(s.get(key())) == fallback && t.await(coroutines::first(s.flow(key()))) == fallback;
    };
}

TEST_P(UndecodableTest, ReadsAsTheDefaultInGetAndInTheStream)
{
    layer->putString(QString::fromLatin1(GetParam().key), QString::fromUtf8(GetParam().stored));
    EXPECT_TRUE(GetParam().readsDefault(*store, *this));
    // Falling back is a matter of reading only: the undecodable text stays stored and is not
    // replaced by the default.
    EXPECT_EQ(layer->getStringOrNull(QString::fromLatin1(GetParam().key)), QString::fromUtf8(GetParam().stored));
}

// The rows fail at different depths: text that is no bool or number, JSON that breaks off, and
// well-formed JSON of the wrong shape, such as an object where a list is expected.
INSTANTIATE_TEST_SUITE_P(
    Values, UndecodableTest,
    ::testing::Values(Undecodable{"BooleanText", "flag", "maybe", readsDefault(&flagKey)},
                      Undecodable{"IntText", "count", "seven", readsDefault(&countKey)},
                      Undecodable{"FloatText", "ratio", "half", readsDefault(&ratioKey)},
                      Undecodable{"MalformedJson", "list", "[\"a\",", readsDefault(&listKey)},
                      Undecodable{"JsonOfAnotherType", "list", "{\"a\":\"b\"}", readsDefault(&listKey)},
                      Undecodable{"RecordOfAnotherShape", "record", "[1,2]", readsDefault(&recordKey)},
                      Undecodable{"NullableOfAnotherType", "id", "[1]", readsDefault(&idKey)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EmptyJsonListIsAValueNotAnAbsence)
{
    layer->putString(QStringLiteral("list"), QStringLiteral("[]"));
    // The key's default holds one entry, so an empty result can only come from the stored "[]".
    EXPECT_TRUE(await(store->get(listKey())).isEmpty());
}

TEST_F(SettingsStoreTest, WritingNoneToANullableKeyRemovesIt)
{
    await(store->set(idKey(), std::optional<QString>(QStringLiteral("abc"))));
    EXPECT_EQ(await(store->get(idKey())), QStringLiteral("abc"));
    await(store->set(idKey(), std::nullopt));
    // The entry itself must be gone; a stored JSON null would read back as nullopt too and go
    // unnoticed.
    EXPECT_FALSE(layer->keys().contains(QStringLiteral("id")));
    EXPECT_EQ(await(store->get(idKey())), std::nullopt);
}

TEST_F(SettingsStoreTest, ClearRemovesEveryKeyAndOpenStreamsFallBackToTheDefault)
{
    await(store->set(countKey(), 3));
    await(store->set(listKey(), {QStringLiteral("x")}));
    // No key of this file names this entry, so clearing only the known keys would leave it behind.
    layer->putString(QStringLiteral("unnamed"), QStringLiteral("left over"));
    // Both streams open before the clear, so each first delivers the stored value and then, once,
    // the default: 3, then 7.
    auto counts = collect(store->flow(countKey()));
    auto lists = collect(store->flow(listKey()));

    await(store->clear());
    EXPECT_TRUE(layer->keys().isEmpty());
    EXPECT_TRUE(fileLines().isEmpty());
    EXPECT_EQ(await(store->get(countKey())), 7);
    EXPECT_EQ(*counts, (std::vector<qint32>{3, 7}));
    EXPECT_EQ(*lists, (std::vector<QStringList>{{QStringLiteral("x")}, {QStringLiteral("default")}}));
}

TEST_F(SettingsStoreTest, StreamDeliversTheCurrentValueThenEveryChangeButNotAnEqualWrite)
{
    auto seen = collect(store->flow(nameKey()));
    await(store->set(nameKey(), QStringLiteral("a")));
    await(store->set(nameKey(), QStringLiteral("a")));
    await(store->set(nameKey(), QStringLiteral("b")));
    // Three writes add only two values after "none", because the second "a" changes nothing.
    EXPECT_EQ(*seen, (std::vector<QString>{QStringLiteral("none"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(SettingsStoreTest, BusyObserverEndsOnTheLatestValueOfABurst)
{
    // Shared with the collector, which is still waiting for changes when this function returns and
    // ends only with the fixture's scope.
    auto seen = std::make_shared<std::vector<qint32>>();
    scope->launch([this, seen]() -> Task<void> {
        co_await store->flow(countKey()).collect([seen](qint32 v) -> Task<void> {
            seen->push_back(v);
            co_await coroutines::delay(100);
        });
    });
    for (qint32 i = 1; i <= 200; ++i) {
        await(store->set(countKey(), i));
    }
    // Lets the observer's outstanding 100 ms pauses run out, so that it can pick up what is still
    // waiting for it.
    m_clock->advanceUntilIdle();
    ASSERT_FALSE(seen->empty());
    // Values in between may be skipped, but the last one may not: an observer left on an older
    // value would stay wrong until the next write.
    EXPECT_EQ(seen->back(), 200);
    EXPECT_LT(seen->size(), 100u); // the older changes made way for the newer ones
}

TEST_F(SettingsStoreTest, ObserverEndsOnTheLatestValueWrittenFromAnotherThread)
{
    auto seen = collect(store->flow(countKey()));
    std::thread writer([this] {
        for (qint32 i = 1; i <= 150; ++i) {
            // Goes to the layer directly, because await() and the virtual clock belong to the
            // test's thread.
            layer->putInt(QStringLiteral("count"), i);
        }
    });
    writer.join();
    // Checks only the final value, 150; how many of the earlier ones arrive is left open.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return !seen->empty() && seen->back() == 150; }));
}

// A native key's write that cannot be stored fails; a JSON key's stores nothing, is logged once
// and returns normally. Both keep the former values.
TEST_F(SettingsStoreTest, WriteThatCannotBeStoredKeepsTheFormerValuesAndFailsOnlyForANativeKey)
{
    // The former values must be in place before the limit applies, as nothing can be written under
    // it.
    await(store->set(countKey(), 3));
    await(store->set(listKey(), {QStringLiteral("kept")}));
    await(store->set(idKey(), QStringLiteral("kept")));
    {
        // The disk is full: not even the file's first line can be written, nor a shorter file.
        const testing::FileSizeLimit full(8);
        EXPECT_EQ(failureOf(store->set(countKey(), 4)).kind, ErrorKind::Io);
        // Starts after the native write, so only messages from the two JSON writes are counted.
        const tests::LoggedMessages log;
        EXPECT_NO_THROW(await(store->set(listKey(), {QStringLiteral("lost")})));
        EXPECT_NO_THROW(await(store->set(idKey(), std::nullopt))); // a removal
        EXPECT_EQ(log.containing(QStringLiteral("\"list\" was not stored")).size(), 1)
            << log.all().join(u'\n').toStdString();
        EXPECT_EQ(log.containing(QStringLiteral("\"id\" was not stored")).size(), 1);
    }
    // The failed writes must not linger in memory either: reads give 3, not 4, and the removed id
    // is back.
    EXPECT_EQ(await(store->get(countKey())), 3);
    EXPECT_EQ(await(store->get(listKey())), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(await(store->get(idKey())), QStringLiteral("kept"));

    // With the limit gone, a new write succeeds and the file still holds the list from before the
    // failure.
    await(store->set(countKey(), 5));
    EXPECT_THAT(fileLines(), Contains(QStringLiteral("count=5")));
    EXPECT_THAT(fileLines(), Contains(QStringLiteral(R"(list=[\"kept\"])")));
}

TEST_F(SettingsStoreTest, ValueTheSerializerCannotEncodeStoresNothingAndTheWriteReturns)
{
    static const auto key = settingsKey<QList<double>>(QStringLiteral("weights"), {});
    await(store->set(key, {1.0}));
    const QStringList before = fileLines();
    const tests::LoggedMessages log;
    // JSON has no number for NaN. The list is refused as a whole, so the valid 1.0 in front of it
    // is not stored alone.
    EXPECT_NO_THROW(await(store->set(key, {1.0, std::nan("")})));
    const QStringList logged = log.containing(QStringLiteral("\"weights\" was not stored"));
    // Asserted rather than expected, because first() below needs a non-empty list.
    ASSERT_EQ(logged.size(), 1) << log.all().join(u'\n').toStdString();
    EXPECT_THAT(logged.first().toStdString(), HasSubstr("Cannot store the setting"));
    EXPECT_EQ(await(store->get(key)), QList<double>{1.0});
    EXPECT_EQ(fileLines(), before);
}

TEST_F(SettingsStoreTest, PropertiesOfOneKeyShareOnlyTheStoredValue)
{
    auto a = store->property(countKey());
    auto b = store->property(countKey());
    // Each call makes its own object; what a sets is visible through b only by way of the store.
    EXPECT_NE(a.get(), b.get());
    await(a->set(9));
    EXPECT_EQ(await(b->get()), 9);
}

} // namespace
} // namespace tanvex::common::settings
