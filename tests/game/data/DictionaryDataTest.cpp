/*
 * Checks an ordered dictionary kept in the store as one JSON text with two arrays, where a key and
 * its value share a position. The tests compare the stored text itself, so the order of the pairs
 * counts. Reading an absent key writes the default at once, while reading an unreadable text
 * leaves it there until the next write. A repeated key is refused whether it comes from a call or
 * from a text.
 */
#include "game/data/DictionaryData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/data/DuplicateKeyError.h"
#include "game/data/StoredDataFormatError.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using DictionaryDataTest = MemoryStoreFixture;
using Prices = DictionaryData<std::string, int>;
using Pairs = Prices::Dictionary;

TEST_F(DictionaryDataTest, TheFirstReadOfAnEmptyKeyWritesTheDefault) {
    Prices empty("Empty");
    EXPECT_EQ(empty.Value(), Pairs{});
    // The fallback would come back here if the read had written nothing.
    EXPECT_EQ(store.GetString("Empty", "<absent>"), R"({"keys":[],"values":[]})");

    Prices seeded("Seeded", {{"undo", 100}, {"remind", 200}});
    EXPECT_EQ(seeded.Count(), 2u);
    EXPECT_EQ(store.GetString("Seeded"), R"({"keys":["undo","remind"],"values":[100,200]})");
}

TEST_F(DictionaryDataTest, PairsKeepTheOrderTheyWereAddedIn) {
    Prices prices("Prices");
    EXPECT_TRUE(prices.Add("refresh", 300));
    EXPECT_TRUE(prices.Add("undo", 100));
    EXPECT_TRUE(prices.Add("remind", 200));
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":["refresh","undo","remind"],"values":[300,100,200]})");
    EXPECT_EQ(prices.Keys(), (std::vector<std::string>{"refresh", "undo", "remind"}));
    EXPECT_EQ(prices.Values(), (std::vector<int>{300, 100, 200}));

    // Setting a key that is there drops its pair and appends a new one, so refresh moves from
    // first place to last.
    EXPECT_TRUE(prices.Set("refresh", 350));
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":["undo","remind","refresh"],"values":[100,200,350]})");
    EXPECT_TRUE(prices.Set("coin", 1));
    EXPECT_EQ(prices.Keys().back(), "coin");
}

TEST_F(DictionaryDataTest, LookupsReadTheStoredDictionary) {
    store.SetString("Prices", R"({"keys":["undo","remind"],"values":[100,200]})");
    Prices prices("Prices");
    EXPECT_TRUE(prices.ContainsKey("remind"));
    EXPECT_FALSE(prices.ContainsKey("refresh"));
    EXPECT_TRUE(prices.ContainsValue(100));
    EXPECT_FALSE(prices.ContainsValue(300));
    int value = -1;
    EXPECT_TRUE(prices.TryGetValue("remind", value));
    EXPECT_EQ(value, 200);
    EXPECT_FALSE(prices.TryGetValue("refresh", value));
    // A lookup that fails leaves the caller's variable alone; 200 is left from the lookup before.
    EXPECT_EQ(value, 200);
    EXPECT_EQ(prices["undo"], 100);
    EXPECT_THROW((void)prices["refresh"], std::out_of_range);

    EXPECT_TRUE(prices.Remove("undo"));
    EXPECT_FALSE(prices.Remove("undo"));
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":["remind"],"values":[200]})");
    EXPECT_TRUE(prices.Clear());
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":[],"values":[]})");
}

struct UnevenRow {
    const char* text;
    Pairs pairs;
};

// Surplus entries on either side are ignored and a missing array counts as empty; neither makes
// the text corrupt.
TEST_F(DictionaryDataTest, PairsGoAsFarAsTheShorterArray) {
    const UnevenRow rows[] = {
        {R"({"keys":["a","b","c"],"values":[1]})", {{"a", 1}}},
        {R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}},
        {R"({"keys":["a","b"],"values":[]})", {}},
        {R"({"values":[1,2]})", {}},
        {R"({"keys":["a","b"]})", {}},
        {R"({})", {}},
    };
    for (const UnevenRow& row : rows) {
        SCOPED_TRACE(row.text);
        store.SetString("Prices", row.text);
        EXPECT_EQ(Prices("Prices").Value(), row.pairs);
        // The read does not tidy the store: the surplus entries are still in the text afterwards.
        EXPECT_EQ(store.GetString("Prices"), row.text);
    }
}

TEST_F(DictionaryDataTest, AddingAKeyThatIsThereThrowsAndWritesNothing) {
    store.SetString("Prices", R"({"keys":["undo"],"values":[100]})");
    Prices prices("Prices");
    EXPECT_THROW(prices.Add("undo", 5), DuplicateKeyError);
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":["undo"],"values":[100]})");
    // The repeated key comes after two good pairs, so the whole list has to be checked before
    // anything is written.
    EXPECT_THROW(prices.SetValue({{"a", 1}, {"b", 2}, {"a", 3}}), DuplicateKeyError);
    EXPECT_EQ(store.GetString("Prices"), R"({"keys":["undo"],"values":[100]})");
}

TEST_F(DictionaryDataTest, ACorruptStoredTextReadsAsTheDefaultStaysForTheConsoleAndGoesWithTheNextWrite) {
    // In turn: a repeated key, no JSON at all, a number as a key, keys that are not an array, a
    // text as a price, and an array in place of the object.
    for (const char* corrupt :
         {R"({"keys":["a","a"],"values":[1,2]})", "garbage", R"({"keys":[1],"values":[1]})",
          R"({"keys":"a","values":[1]})", R"({"keys":["a"],"values":["x"]})", "[]"}) {
        SCOPED_TRACE(corrupt);
        store.SetString("Prices", corrupt);
        Prices prices("Prices", {{"undo", 100}});
        EXPECT_EQ(prices.Count(), 1u);
        EXPECT_EQ(prices.ToString(), corrupt);
        EXPECT_EQ(store.GetString("Prices"), corrupt);
        EXPECT_TRUE(prices.Set("b", 1));
        // Set builds on the default that the read fell back to, so undo stays and b joins it.
        EXPECT_EQ(prices.Count(), 2u);
    }
}

TEST_F(DictionaryDataTest, ResetStoresADictionaryTextUnchangedAndRefusesAnythingElse) {
    Prices prices("Prices");
    // The extra member stays in the store because the text is kept as given, but ToString writes
    // the parsed pairs anew and leaves it out.
    const char* text = R"({"keys":["z","y"],"values":[1,2],"note":"kept"})";
    EXPECT_TRUE(prices.ResetValue(text));
    EXPECT_EQ(store.GetString("Prices"), text);
    EXPECT_EQ(prices.ToString(), R"({"keys":["z","y"],"values":[1,2]})");
    EXPECT_THROW(prices.ResetValue(R"({"keys":["q","q"],"values":[1,2]})"), StoredDataFormatError);
    EXPECT_EQ(store.GetString("Prices"), text);
}

TEST_F(DictionaryDataTest, NumbersCanBeKeys) {
    DictionaryData<int, std::string> names("Names");
    names.Add(3, "three");
    names.Add(-1, "minus one");
    EXPECT_EQ(store.GetString("Names"), R"({"keys":[3,-1],"values":["three","minus one"]})");
    // The index is a key, not a position, so -1 finds the second pair.
    EXPECT_EQ(names[-1], "minus one");
}

}  // namespace
