/*
 * Checks a list kept in the store as a JSON object with a values array. Each change writes the
 * whole list and each read takes what is stored, so the tests can alter the store directly and
 * expect the list to follow. An absent key is filled with the default on the first read, while
 * corrupt text is left alone until the next write.
 */
#include "game/data/ListData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/StoredDataFormatError.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using ListDataTest = MemoryStoreFixture;
using Ints = std::vector<int>;

TEST_F(ListDataTest, TheFirstReadOfAnEmptyKeyWritesTheDefault) {
    ListData<int> empty("Empty");
    EXPECT_EQ(empty.Value(), Ints{});
    EXPECT_EQ(store.GetString("Empty", "<absent>"), R"({"values":[]})");

    ListData<int> seeded("Seeded", {3, 1, 2});
    EXPECT_EQ(seeded.Count(), 3u);
    EXPECT_EQ(store.GetString("Seeded"), R"({"values":[3,1,2]})");

    // Blank text counts as nothing stored, so the default is written over it, unlike other text
    // that cannot be read.
    store.SetString("Blank", "");
    ListData<int> blank("Blank", {9});
    EXPECT_EQ(blank.Value(), Ints{9});
    EXPECT_EQ(store.GetString("Blank"), R"({"values":[9]})");
}

TEST_F(ListDataTest, EveryChangeWritesTheWholeListAndEveryReadTakesTheStoredOne) {
    ListData<int> list("List");
    EXPECT_TRUE(list.Add(5));
    EXPECT_TRUE(list.Add(7));
    EXPECT_TRUE(list.Add(5));
    EXPECT_EQ(store.GetString("List"), R"({"values":[5,7,5]})");
    EXPECT_TRUE(list.Contains(7));
    EXPECT_FALSE(list.Contains(6));
    EXPECT_EQ(list[1], 7);

    // Only the first match goes: 5,7,5 becomes 7,5.
    EXPECT_TRUE(list.Remove(5));
    EXPECT_EQ(store.GetString("List"), R"({"values":[7,5]})");
    EXPECT_FALSE(list.Remove(6));
    EXPECT_TRUE(list.Set(0, 8));
    EXPECT_EQ(store.GetString("List"), R"({"values":[8,5]})");

    store.SetString("List", R"({"values":[1,2,3,4]})");
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_TRUE(list.Clear());
    EXPECT_EQ(store.GetString("List"), R"({"values":[]})");
}

TEST_F(ListDataTest, AnIndexPastTheEndThrowsAndWritesNothing) {
    ListData<int> list("List", {1, 2});
    EXPECT_THROW((void)list[2], std::out_of_range);
    EXPECT_THROW(list.Set(2, 0), std::out_of_range);
    // This is the default, stored by the first read; the refused Set changed nothing in it.
    EXPECT_EQ(store.GetString("List"), R"({"values":[1,2]})");
}

TEST_F(ListDataTest, TextsAreWrittenAsJsonStrings) {
    ListData<std::string> names("Names");
    names.Add("say \"hi\"");
    names.Add("金币");
    EXPECT_EQ(store.GetString("Names"), R"({"values":["say \"hi\"","金币"]})");
    EXPECT_EQ(names[0], "say \"hi\"");
    EXPECT_EQ(names.ToString(), R"({"values":["say \"hi\"","金币"]})");
}

TEST_F(ListDataTest, AStoredTextWithoutValuesReadsAsEmpty) {
    store.SetString("List", R"({"other":1})");
    // The object is valid without values and reads as an empty list, so the default 4 does not
    // step in.
    EXPECT_EQ(ListData<int>("List", {4}).Value(), Ints{});
}

TEST_F(ListDataTest, ACorruptStoredTextReadsAsTheDefaultStaysForTheConsoleAndGoesWithTheNextWrite) {
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, so it has to count as
    // unreadable. A null under values is corrupt, though a missing one is not.
    for (const char* corrupt : {"not json", R"({"values":"x"})", R"({"values":[1,"a"]})", "[1,2]",
                                R"({"values":[1,2])", "null", R"({"values":null})", R"({"values":[1e20]})",
                                R"({"values":[4294967297]})"}) {
        SCOPED_TRACE(corrupt);
        store.SetString("List", corrupt);
        ListData<int> list("List", {4});
        EXPECT_EQ(list.Value(), Ints{4});
        // Searches the default, finds no 1 and must not write, or the corrupt text would be lost
        // before the checks below.
        EXPECT_FALSE(list.Remove(1));
        EXPECT_EQ(list.ToString(), corrupt);
        EXPECT_EQ(store.GetString("List"), corrupt);
        EXPECT_TRUE(list.Add(1));
        EXPECT_EQ(list.Value(), (Ints{4, 1}));
    }
}

TEST_F(ListDataTest, ResetStoresAListTextUnchangedAndRefusesAnythingElse) {
    ListData<int> list("List", {1});
    EXPECT_TRUE(list.ResetValue(R"( { "values" : [ 2, 3 ] } )"));
    EXPECT_EQ(store.GetString("List"), R"( { "values" : [ 2, 3 ] } )");
    EXPECT_EQ(list.Value(), (Ints{2, 3}));
    // A reset refuses empty text, although a read takes it as nothing stored.
    for (const char* text : {"", "[2,3]", R"({"values":[2,)"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(list.ResetValue(text), StoredDataFormatError);
        EXPECT_EQ(store.GetString("List"), R"( { "values" : [ 2, 3 ] } )");
    }
}

}  // namespace
