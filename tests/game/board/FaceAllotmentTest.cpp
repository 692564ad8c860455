/*
 * Deals faces onto small levels built in memory and checks the result by counting tiles per face.
 * In these levels group id 0 marks a free tile, any other id ties its tiles to one common face,
 * and a spawnGroups entry is the number of three-tile sets that one face receives. Picks are
 * random, so most tests repeat a deal over many seeds and check rules that hold for all of them,
 * through ExpectValidDeal or TilesPerFace. The last test feeds in levels whose numbers do not add
 * up and expects an error that names the reason.
 */
#include "game/board/FaceAllotment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Tiles on one layer in a row, with the given group ids in file order.
LevelInfo MakeLevel(const std::vector<int>& groupIds, std::vector<int> spawnGroups) {
    LevelInfo level;
    level.blockInfos = {{0, 0}};
    // Tiles keep the order of groupIds, which lets a test reach a group's tile by its index; index
    // 3 sits at x = 6.
    for (std::size_t i = 0; i < groupIds.size(); ++i)
        level.cellInfos.push_back({groupIds[i], 0, {static_cast<int>(2 * i), 0}});
    level.spawnGroups = std::move(spawnGroups);
    return level;
}

// The id comes first and the count second: Repeat(0, 18) is eighteen free tiles.
std::vector<int> Repeat(int groupId, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), groupId);
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// EXPECT is used because ASSERT cannot return from a function that yields a value; a refused deal
// is recorded as a failure and gives back an empty level.
LevelInfo Allot(const LevelInfo& level, int seed) {
    engine::Result<LevelInfo> allotted = FaceAllotment::AllotCellId(level, seed);
    EXPECT_TRUE(allotted.Ok()) << allotted.ErrorMessage();
    return allotted.Ok() ? allotted.Value() : LevelInfo{};
}

std::map<int, int> TilesPerFace(const LevelInfo& allotted) {
    std::map<int, int> tiles;
    for (const CellInfo& cell : allotted.cellInfos) ++tiles[cell.id];
    return tiles;
}

// Every rule a correct deal keeps, whatever the random picks.
void ExpectValidDeal(const LevelInfo& level, const LevelInfo& allotted) {
    // This has to stop the function, because the loop below reads both lists with the same index.
    ASSERT_EQ(allotted.cellInfos.size(), level.cellInfos.size());
    EXPECT_EQ(allotted.spawnGroups, level.spawnGroups);
    EXPECT_EQ(allotted.blockInfos, level.blockInfos);

    std::map<int, int> faceOfGroup;
    std::map<int, int> groupOfFace;
    for (std::size_t i = 0; i < level.cellInfos.size(); ++i) {
        const CellInfo& before = level.cellInfos[i];
        const CellInfo& after = allotted.cellInfos[i];
        EXPECT_EQ(after.blockId, before.blockId);
        EXPECT_EQ(after.key, before.key);
        EXPECT_GE(after.id, 1);
        EXPECT_LE(after.id, 20);
        // Free tiles belong to no group, so they may share a face with a group or with one
        // another.
        if (before.id == 0) continue;
        // try_emplace leaves an existing entry alone: the first tile of a group records its face,
        // and later tiles of that group are compared with the record.
        const auto [face, firstTile] = faceOfGroup.try_emplace(before.id, after.id);
        EXPECT_EQ(face->second, after.id) << "tiles of group " << before.id << " carry different faces";
        // The same check the other way round: if group 1 already holds face 5, a tile of group 2
        // with face 5 finds group 1 here and fails.
        const auto [group, firstFace] = groupOfFace.try_emplace(after.id, before.id);
        EXPECT_EQ(group->second, before.id)
            << "groups " << group->second << " and " << before.id << " share a face";
    }

    // Multisets compare how many faces have each number of sets, without saying which face got
    // which entry, since that is left to chance.
    std::multiset<int> setsPerFace;
    for (const auto& [face, tiles] : TilesPerFace(allotted)) {
        EXPECT_EQ(tiles % 3, 0) << "face " << face << " is on " << tiles << " tiles";
        setsPerFace.insert(tiles / 3);
    }
    std::multiset<int> wanted;
    // An entry of 0 puts its face on no tile, so the face is absent from TilesPerFace; {2, 0} must
    // match a single face with two sets.
    for (int sets : level.spawnGroups)
        if (sets > 0) wanted.insert(sets);
    EXPECT_EQ(setsPerFace, wanted);
}

struct LevelCase {
    const char* name;
    LevelInfo level;
};

TEST(FaceAllotmentTest, DealsEveryHandMadeLevelByItsRules) {
    const LevelCase cases[] = {
        {"one face of free tiles", MakeLevel(Repeat(0, 3), {1})},
        {"free tiles only", MakeLevel(Repeat(0, 18), {3, 2, 1})},
        {"one fixed group, no free tiles", MakeLevel(Repeat(5, 6), {2})},
        {"fixed group topped up with free tiles", MakeLevel(Concat({Repeat(0, 6), Repeat(7, 3)}), {3})},
        {"groups interleaved with free tiles", MakeLevel({1, 0, 2, 1, 0, 2, 1, 0, 2, 0, 0, 0}, {2, 1, 1})},
        {"negative and large group ids",
         MakeLevel(Concat({Repeat(-4, 3), Repeat(900, 6), Repeat(0, 9)}), {3, 2, 1})},
        {"as many fixed groups as faces",
         MakeLevel(Concat({Repeat(1, 3), Repeat(2, 3), Repeat(3, 6), Repeat(0, 9)}), {2, 2, 3})},
        {"a face with no sets", MakeLevel(Repeat(0, 6), {2, 0})},
        {"all twenty faces", MakeLevel(Repeat(0, 60), std::vector<int>(20, 1))},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int seed = 0; seed < 50; ++seed) ExpectValidDeal(c.level, Allot(c.level, seed));
    }
}

TEST(FaceAllotmentTest, UsesDistinctFacesOneForEachSpawnGroupsEntry) {
    const LevelInfo level = MakeLevel(Repeat(0, 60), std::vector<int>(20, 1));
    std::map<int, int> tiles = TilesPerFace(Allot(level, 3));
    ASSERT_EQ(tiles.size(), 20u);
    // Twenty distinct faces with 1 as the smallest and 20 as the largest can only be the whole
    // range 1 to 20.
    EXPECT_EQ(tiles.begin()->first, 1);
    EXPECT_EQ(tiles.rbegin()->first, 20);

    std::set<int> seen;
    const LevelInfo few = MakeLevel(Repeat(0, 9), {1, 1, 1});
    // One deal shows three faces, so the union over many seeds tells whether some face is never
    // picked.
    for (int seed = 0; seed < 200; ++seed) {
        const std::map<int, int> faces = TilesPerFace(Allot(few, seed));
        EXPECT_EQ(faces.size(), 3u);
        for (const auto& [face, count] : faces) seen.insert(face);
    }
    EXPECT_EQ(seen.size(), 20u) << "every face should turn up on some deal";
}

TEST(FaceAllotmentTest, ServesTheLargestGroupFirst) {
    // In file order the 1-set group would take the 2-set entry and leave the 2-set group a 1-set face.
    const LevelInfo level = MakeLevel(Concat({Repeat(1, 3), Repeat(2, 6)}), {1, 2});
    for (int seed = 0; seed < 50; ++seed) {
        const LevelInfo allotted = Allot(level, seed);
        const std::map<int, int> tiles = TilesPerFace(allotted);
        // Index 0 is a tile of group 1 and index 3 the first of group 2. Each group must fill its
        // face exactly: one set is 3 tiles, two sets are 6.
        EXPECT_EQ(tiles.at(allotted.cellInfos[0].id), 3);
        EXPECT_EQ(tiles.at(allotted.cellInfos[3].id), 6);
    }
}

TEST(FaceAllotmentTest, GroupPicksAmongLargerSetsAtRandom) {
    // Group 9 holds one set; the entries above it are 3 and 2, so its face ends on 9 or 6 tiles, never 3.
    const LevelInfo level = MakeLevel(Concat({Repeat(9, 3), Repeat(0, 15)}), {3, 2, 1});
    std::set<int> sizes;
    for (int seed = 0; seed < 100; ++seed) {
        const LevelInfo allotted = Allot(level, seed);
        // The count includes free tiles dealt onto the group's face: the entry of 3 adds six of
        // them to the group's three, the entry of 2 adds three.
        sizes.insert(TilesPerFace(allotted).at(allotted.cellInfos[0].id));
    }
    // Equality demands that both sizes turn up within the seeds, so a deal that favoured one entry
    // every time would fail too.
    EXPECT_EQ(sizes, (std::set<int>{6, 9}));
}

TEST(FaceAllotmentTest, GroupNotBelowAnySetTakesTheLargestAndNoFreeTiles) {
    // Group 4 has two sets, as many as the largest entry, so no entry lies above it and its six
    // tiles use that entry up.
    const LevelInfo level = MakeLevel(Concat({Repeat(0, 6), Repeat(4, 6)}), {1, 2, 1});
    for (int seed = 0; seed < 50; ++seed) {
        const LevelInfo allotted = Allot(level, seed);
        // The six free tiles come first, which makes index 6 the first tile of the group.
        const int face = allotted.cellInfos[6].id;
        EXPECT_EQ(TilesPerFace(allotted).at(face), 6);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NE(allotted.cellInfos[i].id, face);
    }
}

TEST(FaceAllotmentTest, SeedReproducesTheDeal) {
    const LevelInfo level = MakeLevel(Concat({Repeat(1, 6), Repeat(0, 30), Repeat(2, 3)}), {4, 3, 2, 2, 2});
    EXPECT_EQ(Allot(level, 42), Allot(level, 42));
    // The second check shows that the seed really steers the deal; a fixed deal would pass the
    // first one.
    EXPECT_NE(Allot(level, 42), Allot(level, 43));
}

TEST(FaceAllotmentTest, DealsWithoutSeed) {
    const LevelInfo level = MakeLevel(Concat({Repeat(1, 3), Repeat(0, 6)}), {2, 1});
    engine::Result<LevelInfo> allotted = FaceAllotment::AllotCellId(level);
    ASSERT_TRUE(allotted.Ok()) << allotted.ErrorMessage();
    // Without a seed the faces cannot be foreseen, so the general rules are all that can be
    // checked.
    ExpectValidDeal(level, allotted.Value());
}

struct BrokenCase {
    const char* name;
    LevelInfo level;
    const char* messagePart;
};

TEST(FaceAllotmentTest, RefusesLevelsThatCannotBeDealt) {
    // Several cases have the right total and break one rule only. In "group not whole sets", 4 +
    // 14 tiles equal the 18 that six sets need, so the size of the group alone is wrong; in "group
    // larger than its set", 12 tiles match four sets, but the second group of 6 is left with an
    // entry of 1.
    const BrokenCase cases[] = {
        {"no spawnGroups", MakeLevel({}, {}), "spawnGroups is empty"},
        {"21 faces", MakeLevel(Repeat(0, 63), std::vector<int>(21, 1)), "21 faces"},
        {"negative entry", MakeLevel(Repeat(0, 3), {2, -1}), "negative"},
        {"more groups than faces", MakeLevel(Concat({Repeat(1, 3), Repeat(2, 3)}), {2}),
         "2 fixed tile groups"},
        {"group not whole sets", MakeLevel(Concat({Repeat(1, 4), Repeat(0, 14)}), {3, 2, 1}), "4 tiles"},
        {"group larger than its set", MakeLevel(Concat({Repeat(1, 6), Repeat(2, 6)}), {3, 1}), "more than"},
        {"too few free tiles", MakeLevel(Concat({Repeat(1, 3), Repeat(0, 2)}), {2}), "2 free tiles"},
        {"too many free tiles", MakeLevel(Concat({Repeat(1, 3), Repeat(0, 6)}), {2}), "6 free tiles"},
        {"free tiles not whole sets", MakeLevel(Repeat(0, 4), {1}), "4 free tiles"},
        {"tiles but no sets", MakeLevel(Repeat(0, 3), {0}), "3 free tiles"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Result<LevelInfo> allotted = FaceAllotment::AllotCellId(c.level, 1);
        ASSERT_FALSE(allotted.Ok());
        // Matching a fragment ties the test to the reason and its number, not to the full wording.
        EXPECT_NE(allotted.ErrorMessage().find(c.messagePart), std::string::npos) << allotted.ErrorMessage();
    }
}

}  // namespace
