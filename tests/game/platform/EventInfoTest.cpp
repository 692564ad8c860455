#include "game/platform/EventInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/json/JsonRecords.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "tests/game/localization/LanguageTablePackage.h"
#include "tools/tablepack/TableSource.h"

namespace {

// The event table as packed, sealed and read back by the table loader: a code for each of the ad events
// and the passes of levels 1 to 20, the only events also sent as attribution events.
TEST(EventInfoTest, TheEventTableGivesEachAttributionEventItsOwnCode) {
    const std::filesystem::path source =
        std::filesystem::path(TEST_SOURCE_DIR) / "../content/tables/EventInfo.tsv";
    std::ifstream in(source, std::ios::binary);
    auto table = TableSource::Read(in, "EventInfo.tsv");
    ASSERT_TRUE(table.Ok()) << table.ErrorMessage();
    LanguageTablePackage package;
    package.WriteJson("EventInfo", engine::JsonRecords::ToJsonText(table.Value()));
    auto rows = XlsxJsonStructureLoader::Load<XlsxInfo::EventInfo>();
    ASSERT_TRUE(rows.Ok()) << rows.ErrorMessage();

    std::set<std::string> expected = {"ad_inter", "ad_video"};
    for (int level = 1; level <= 20; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "level_%02d", level);
        expected.insert(name);
    }
    std::set<std::string> names;
    std::set<std::string> codes;
    for (const XlsxInfo::EventInfo& row : rows.Value()) {
        EXPECT_TRUE(names.insert(row.eventName).second) << "repeated " << row.eventName;
        EXPECT_FALSE(row.eventCode.empty()) << row.eventName;
        EXPECT_TRUE(codes.insert(row.eventCode).second) << "repeated code " << row.eventCode;
    }
    EXPECT_EQ(names, expected);
}

}  // namespace
