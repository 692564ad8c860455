/*
 * Checks the text form of level parameters: one line of tab-separated fields per level, and a
 * table of such lines under a header with optional comments. Writing and reading are tested
 * against each other, and one literal line pins the format itself. The refusal tests then change a
 * good line or table in one place and expect an error in the result.
 */
#include "tools/levelgen/LevelParams.h"

#include <gtest/gtest.h>

namespace {

// The seed is above 2147483647, the largest signed 32-bit number, so the round trip fails if it is
// ever read as a signed int.
LevelParams Sample(int level) {
    LevelParams params;
    params.level = level;
    params.seed = 4000000000u;
    params.shape = LevelParams::Shape::Wings;
    params.layers = 5;
    params.width = 7;
    params.height = 8;
    params.faces = 17;
    params.groups = LevelParams::Groups::Bottom;
    params.piles = 6;
    params.flight = LevelParams::Flight::Around;
    params.density = 72;
    return params;
}

TEST(LevelParamsTest, LineRoundTrip) {
    for (LevelParams::Shape shape :
         {LevelParams::Shape::Pyramid, LevelParams::Shape::Cards, LevelParams::Shape::Rings,
          LevelParams::Shape::Oval, LevelParams::Shape::Hourglass, LevelParams::Shape::Window,
          LevelParams::Shape::Checker})
        for (LevelParams::Flight flight : {LevelParams::Flight::LeftRight, LevelParams::Flight::Mixed}) {
            LevelParams params = Sample(12);
            params.shape = shape;
            params.flight = flight;
            engine::Result<LevelParams> read = LevelParams::FromLine(params.ToLine());
            ASSERT_TRUE(read) << read.ErrorMessage();
            EXPECT_EQ(read.Value(), params) << params.ToLine();
        }
    // The round trip alone would still pass if writer and reader changed together. This literal
    // fixes the order of the eleven columns and the spelling of the names, on which stored tables
    // depend.
    EXPECT_EQ(Sample(12).ToLine(), "12\t4000000000\twings\t5\t7\t8\t17\tbottom\t6\taround\t72");
}

TEST(LevelParamsTest, TableRoundTripWithComments) {
    const std::vector<LevelParams> levels{Sample(1), Sample(2), Sample(3)};
    const std::string text = LevelParams::WriteTable(levels, "made by a test\nsecond line");
    // Calling rfind with position 0 tests whether the text begins with the string. Each line of
    // the comment must get its own # mark, or the second would be read as data.
    EXPECT_EQ(text.rfind("# made by a test\n# second line\n" + LevelParams::Header() + "\n", 0), 0u);
    engine::Result<std::vector<LevelParams>> read = LevelParams::ReadTable(text);
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), levels);
    // Windows line ends read the same.
    std::string crlf;
    // Both branches build a std::string, since a conditional expression needs one common type.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(LevelParams::ReadTable(crlf).Value(), levels);
}

TEST(LevelParamsTest, RefusesBadLines) {
    const std::string good = Sample(1).ToLine();
    // Gives the good line with one field exchanged. Columns count from 0, so replaced(3, "3x")
    // changes the layers from 5 to 3x and leaves the other ten fields alone.
    auto replaced = [&](int column, const std::string& value) {
        std::vector<std::string> fields;
        std::string field;
        // A field is stored when its tab is reached; the extra tab at the end makes sure that the
        // last one is stored too.
        for (char c : good + "\t") {
            if (c != '\t') {
                field += c;
                continue;
            }
            fields.push_back(field);
            field.clear();
        }
        fields[column] = value;
        std::string line;
        // The tab goes before every field but the first, so the number of columns stays the same.
        for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
        return line;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"too few columns", "1\t2\tpyramid"},
        {"too many columns", good + "\t1"},
        {"unknown shape", replaced(2, "hexagon")},
        {"unknown groups", replaced(7, "middle")},
        {"unknown flight", replaced(9, "sideways")},
        {"no number", replaced(3, "three")},
        {"trailing text", replaced(3, "3x")},
        {"too wide", replaced(4, "9")},
        {"too tall", replaced(5, "10")},
        {"too many faces", replaced(6, "21")},
        {"no level", replaced(0, "0")},
        {"negative seed", replaced(1, "-1")},
        {"too sparse", replaced(10, "39")},
        {"denser than the shape", replaced(10, "101")},
    };
    // Where a single field is exchanged, the rest of the line is valid, so a refusal can come only
    // from that field.
    for (const auto& [what, line] : cases) EXPECT_FALSE(LevelParams::FromLine(line)) << what << ": " << line;
}

TEST(LevelParamsTest, RefusesBadTables) {
    const std::string header = LevelParams::Header() + "\n";
    EXPECT_FALSE(LevelParams::ReadTable(""));
    EXPECT_FALSE(LevelParams::ReadTable(Sample(1).ToLine() + "\n"));
    // Levels come in order from 1 without gaps.
    EXPECT_FALSE(LevelParams::ReadTable(header + Sample(2).ToLine() + "\n"));
    // Both lines are valid by themselves; the table is refused because level 2 is left out.
    EXPECT_FALSE(LevelParams::ReadTable(header + Sample(1).ToLine() + "\n" + Sample(3).ToLine() + "\n"));
    engine::Result<std::vector<LevelParams>> bad = LevelParams::ReadTable(header + "1\tx\n");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("line 2"), std::string::npos) << bad.ErrorMessage();
    // A header with no levels is a valid empty table, unlike the empty text above.
    EXPECT_TRUE(LevelParams::ReadTable(header));
}

}  // namespace
