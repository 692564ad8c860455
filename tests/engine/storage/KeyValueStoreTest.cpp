/*
 * Holds every store listed in StoreKinds to the same expectations, so the memory store and the
 * SQLite store must behave alike. A test writes through Set, then checks keys with ExpectHolds or
 * ExpectAbsent, which ask all three getters and so also show that a value does not read as another
 * type. Reopen stands between writing and reading: a persistent store is closed and its file
 * opened again, a memory store is left as it is. Each test has a fixture of its own, hence a new
 * folder and an empty store.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

struct NamedValue {
    std::string name;
    Value value;
};

// Chosen to differ from every value the tables store, so that a read that falls back is told apart.
constexpr std::int32_t IntDefault = 777;
constexpr float FloatDefault = -12.5f;
const std::string StringDefault = "<default>";

// The repeated piece is 21 bytes (16 digits, two quote marks, a three-byte euro sign), so the loop
// stops at 49,933 pieces or 1,048,593 bytes, the first multiple of 21 that reaches 2^20.
std::string LongText() {
    std::string text;
    while (text.size() < (1u << 20)) text += "0123456789abcdef'\"\xe2\x82\xac";
    return text;
}

// The names double as keys, so they must stay distinct: a repeated name would overwrite the
// earlier value and fail its check. The list is built once and returned by reference, which spares
// rebuilding the long text on each call.
const std::vector<NamedValue>& SampleValues() {
    static const std::vector<NamedValue> values = {
        {"IntZero", std::int32_t(0)},
        {"IntOne", std::int32_t(1)},
        {"IntMinusOne", std::int32_t(-1)},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"FloatZero", 0.0f},
        {"FloatNegativeZero", -0.0f},
        {"FloatTenth", 0.1f},
        {"FloatNegative", -3.25f},
        {"FloatSmallestNormal", std::numeric_limits<float>::min()},
        {"FloatSubnormal", std::numeric_limits<float>::denorm_min()},
        {"FloatMax", std::numeric_limits<float>::max()},
        {"FloatLowest", std::numeric_limits<float>::lowest()},
        {"FloatInfinity", std::numeric_limits<float>::infinity()},
        {"FloatMinusInfinity", -std::numeric_limits<float>::infinity()},
        {"FloatNan", std::numeric_limits<float>::quiet_NaN()},
        {"FloatIntegral", 3.0f},
        {"TextEmpty", std::string()},
        {"TextPlain", std::string("plain")},
        {"TextLooksLikeInt", std::string("12")},
        {"TextLooksLikeFloat", std::string("1.5")},
        {"TextWordNull", std::string("NULL")},
        {"TextApostrophe", std::string("it's")},
        {"TextQuotes", std::string("\"quoted\" and 'quoted'")},
        {"TextSqlInjection", std::string("x'); DROP TABLE kv;--")},
        {"TextCjkHangulEmoji",
         std::string("\xe6\x97\xa5\xe6\x9c\xac \xed\x95\x9c\xea\xb8\x80 \xf0\x9f\x98\x80")},
        {"TextControlCharacters", std::string("tab\tnew\nline\rbell\x07\x01\x7f")},
        {"TextWithNul", std::string("before\0after", 12)},
        {"TextInvalidUtf8", std::string("\xff\xfe\xc3(\x80")},
        {"TextFormatDirectives", std::string("%s%d%n%%")},
        {"TextBackslashes", std::string("C:\\saves\\\\x")},
        {"TextOnlySpaces", std::string("   ")},
        {"TextLong", LongText()},
    };
    return values;
}

// Stricter and looser than ==. Any NaN matches any NaN, while other values must agree bit for bit,
// so 0.0f (0x00000000) and -0.0f (0x80000000) differ here although == calls them equal.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void Set(KeyValueStore& store, const std::string& key, const Value& value) {
    bool written = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Only the branch for the held type is compiled, so each alternative reaches its own
            // setter. An alternative added to Value without a branch here makes the lambda return
            // void for it, and std::visit then refuses to compile.
            if constexpr (std::is_same_v<T, std::int32_t>) return store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) return store.SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) return store.SetString(key, v);
        },
        value);
    EXPECT_TRUE(written) << "writing '" << key << "'";
}

// The key reads as the value through the getter of its type and as the default through the other two.
void ExpectHolds(const KeyValueStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    // Exactly one of these three pointers is set, and it decides which getter must give the value.
    // For the text "12", GetInt must still give 777 and only GetString the text.
    const auto* i = std::get_if<std::int32_t>(&value);
    const auto* f = std::get_if<float>(&value);
    const auto* s = std::get_if<std::string>(&value);
    EXPECT_EQ(store.GetInt(key, IntDefault), i ? *i : IntDefault);
    float read = store.GetFloat(key, FloatDefault);
    // EXPECT_EQ would fail on a correctly stored NaN and would accept 0.0f where -0.0f was
    // written.
    EXPECT_TRUE(SameFloat(read, f ? *f : FloatDefault)) << "read " << read;
    std::string text = store.GetString(key, StringDefault);
    // Comparing sizes first keeps a mismatch of the long text from printing a megabyte.
    EXPECT_EQ(text.size(), (s ? *s : StringDefault).size());
    EXPECT_TRUE(text == (s ? *s : StringDefault));
    // Without a default argument, a key of another type reads as the empty text.
    EXPECT_EQ(store.GetString(key), s ? *s : std::string());
}

// Asks with two different defaults for numbers, so a getter that returned some fixed value in
// place of its argument would fail at least one of them.
void ExpectAbsent(const KeyValueStore& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, IntDefault), IntDefault);
    EXPECT_EQ(store.GetInt(key, -5), -5);
    EXPECT_EQ(store.GetFloat(key, FloatDefault), FloatDefault);
    EXPECT_EQ(store.GetFloat(key, 0.25f), 0.25f);
    EXPECT_EQ(store.GetString(key, StringDefault), StringDefault);
    EXPECT_EQ(store.GetString(key), "");
}

struct StoreKind {
    std::string name;
    // Null means the store did not open. Calling it again with the same folder must reach the same
    // data when the kind is persistent, since Reopen relies on that.
    std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& folder)> open;
    // A persistent store is closed and opened again between writing and reading, so that every case is
    // also read back from the file.
    bool persistent;
};

// GoogleTest finds this through the namespace of StoreKind, so it has to stay beside the type.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

const StoreKind StoreKinds[] = {
    {"Memory",
     [](const std::filesystem::path&) -> std::unique_ptr<KeyValueStore> {
         return std::make_unique<MemoryStore>();
     },
     false},
    {"Sqlite",
     [](const std::filesystem::path& folder) -> std::unique_ptr<KeyValueStore> {
         Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::Open(folder / "settings.db");
         if (!opened) return nullptr;
         // The Result is moved from because a unique_ptr cannot be copied out of it.
         return std::move(opened).Value();
     },
     true},
};

class KeyValueStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // A fatal failure here keeps GoogleTest from running the test body, so the bodies may use
        // the store without checking it.
        store = GetParam().open(folder.Path());
        ASSERT_NE(store, nullptr);
    }

    void Reopen() {
        if (!GetParam().persistent) return;
        // The old store must be gone before the new one opens, or the values could be served while
        // the first connection still holds the file.
        store.reset();
        store = GetParam().open(folder.Path());
        ASSERT_NE(store, nullptr);
    }

    // Declared before the store because members are destroyed in reverse order: the store closes
    // its file first, then the folder is removed.
    TemporaryFolder folder;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreTest, AbsentKeyReadsAsTheDefault) {
    for (const std::string& key : {std::string("coins"), std::string(), std::string("x'); DROP TABLE kv;--")})
        ExpectAbsent(*store, key);
}

TEST_P(KeyValueStoreTest, EveryValueReadsBackAsStoredAndOnlyAsItsType) {
    // All values are written before the first one is read, so a write that disturbs another key is
    // noticed too.
    for (const NamedValue& v : SampleValues()) Set(*store, v.name, v.value);
    for (const NamedValue& v : SampleValues()) ExpectHolds(*store, v.name, v.value);
    Reopen();
    for (const NamedValue& v : SampleValues()) ExpectHolds(*store, v.name, v.value);
}

TEST_P(KeyValueStoreTest, SettingAKeyAgainReplacesItsValueWhateverTheTypes) {
    const Value values[] = {std::int32_t(5),     std::int32_t(-6), 2.5f, 0.0f,
                            std::string("five"), std::string()};
    std::vector<std::pair<std::string, Value>> expected;
    for (const Value& first : values) {
        for (const Value& second : values) {
            // One entry is added per round, so the size gives a new key for each of the 36 ordered
            // pairs. For example key8 is first values[1], the integer -6, and then values[2], the
            // float 2.5.
            std::string key = "key" + std::to_string(expected.size());
            Set(*store, key, first);
            Set(*store, key, second);
            expected.emplace_back(key, second);
        }
    }
    for (const auto& [key, value] : expected) ExpectHolds(*store, key, value);
    Reopen();
    for (const auto& [key, value] : expected) ExpectHolds(*store, key, value);
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesThatKeyOnly) {
    Set(*store, "coins", std::int32_t(10));
    Set(*store, "volume", 0.5f);
    Set(*store, "name", std::string("Ana"));

    EXPECT_TRUE(store->DeleteKey("volume"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(store->DeleteKey("never-set"));
    Reopen();

    ExpectAbsent(*store, "volume");
    ExpectAbsent(*store, "never-set");
    ExpectHolds(*store, "coins", std::int32_t(10));
    ExpectHolds(*store, "name", std::string("Ana"));
}

TEST_P(KeyValueStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    for (const NamedValue& v : SampleValues()) Set(*store, v.name, v.value);

    EXPECT_TRUE(store->DeleteAll());
    for (const NamedValue& v : SampleValues()) ExpectAbsent(*store, v.name);

    // Written after the clearing and before the reopening, so the file must show both the removal
    // and the later value.
    Set(*store, "coins", std::int32_t(3));
    Reopen();
    for (const NamedValue& v : SampleValues()) ExpectAbsent(*store, v.name);
    ExpectHolds(*store, "coins", std::int32_t(3));
}

TEST_P(KeyValueStoreTest, KeysAreExactTextsHoweverUnusual) {
    const std::vector<std::string> keys = {
        "",
        "a",
        "A",
        "a ",
        " a",
        "level",
        "Level",
        "LEVEL",
        "%",
        "_",
        "it's",
        "\"",
        "x'); DROP TABLE kv;--",
        "\xed\x95\x9c\xea\xb8\x80",
        "\xff\xfe",
        std::string(10000, 'k'),
        std::string(10000, 'k') + "2",
    };
    // Each key holds its own index, so keys that were wrongly merged give themselves away: if case
    // were ignored, "a" would read 2, the value of "A", instead of 1.
    for (std::size_t i = 0; i < keys.size(); ++i) Set(*store, keys[i], std::int32_t(i));
    Reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) ExpectHolds(*store, keys[i], std::int32_t(i));
}

// A default-constructed view carries no pointer at all; it still names the empty key.
TEST_P(KeyValueStoreTest, AnEmptyViewIsTheEmptyKey) {
    EXPECT_TRUE(store->SetInt(std::string_view(), 4));
    Reopen();
    EXPECT_EQ(store->GetInt("", 0), 4);
    EXPECT_EQ(store->GetInt(std::string_view(), 0), 4);
}

// The generator puts the kind's name into the test name, so StoreKind names must be unique and
// made only of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::ValuesIn(StoreKinds),
                         [](const testing::TestParamInfo<StoreKind>& named) { return named.param.name; });

}  // namespace
}  // namespace engine
