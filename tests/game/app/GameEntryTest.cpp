// The start-up sequence of the whole game, headless, against the embedded server (through a gate that
// counts its requests where a test needs to know them).

#include "game/app/GameEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/json/JsonRecords.h"
#include "game/app/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/data/UserInfo.h"
#include "protocol/GamePaths.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GameFixture.h"
#include "tests/game/windows/ServerGate.h"

namespace {

// Parses the BuildInfo.json of the content folder, so the tests compare against the file itself
// and not against numbers copied here. A record that does not parse fails the test at once, and
// the default record returned then only lets the caller run on.
BuildInfo ShippedBuildInfo() {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../content/BuildInfo.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto record = engine::JsonRecords::ParseRecord<BuildInfo>(text);
    EXPECT_TRUE(record) << record.ErrorMessage();
    return record ? record.Value() : BuildInfo{};
}

using GameEntryTest = GameFixture;

TEST_F(GameEntryTest, ReadsTheBuildRecordAndTheFirstStartKeepsItsVersionForGood) {
    Boot();
    const BuildInfo shipped = ShippedBuildInfo();
    EXPECT_EQ(GameEntry::BuildInfo, shipped);
    EXPECT_EQ(PlayerData::InstallVersion.Value(), shipped.InternalGameVersion);
    // As if the game had first been installed from an older build.
    PlayerData::InstallVersion.SetValue(shipped.InternalGameVersion + 40);
    // The second start finds a stored value 40 above the shipped one, so a start that wrote its
    // own version again would show as a difference.
    Stop();
    Boot();
    EXPECT_EQ(PlayerData::InstallVersion.Value(), shipped.InternalGameVersion + 40);
}

TEST_F(GameEntryTest, TheShippedGameLogsErrorsOnlyAndRunsAtSixtyFrames) {
    Boot(GameSetup().Log(Dbg::DEBUGLEVEL::ERROR));
    EXPECT_EQ(Dbg::DebugLevel.load(), Dbg::DEBUGLEVEL::ERROR);
    EXPECT_EQ(Game().App().Loop().TargetFrameRate(), GameEntry::TargetFrameRate);
}

TEST_F(GameEntryTest, ReturningToTheForegroundAsksTheServerTimeAgainAfterAFrame) {
    auto settings = GameSettings::Load(TILEMATCH_SETTINGS_FILE);
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    // The server's folder is made before the server is started on it.
    std::filesystem::create_directories(DataDir() / "server");
    auto server = EmbeddedServer::Start(DataDir() / "server", settings.Value().BodyKey);
    ASSERT_TRUE(server) << server.ErrorMessage();
    ServerGate gate(server.Value()->BaseUrl());
    const std::string serverTime(GamePaths::ServerTime);

    Boot(GameSetup().Server(gate.BaseUrl()));
    // The one request of the start-up is the baseline for the count at the end.
    EXPECT_EQ(gate.Count(serverTime), 1);
    Game().App().Loop().NotifyPause(true);
    Seconds(2);
    Game().App().Loop().NotifyPause(false);
    // Wipes the time received at start-up; otherwise the wait below would end at once on the old
    // value.
    UserInfo::SetTs(0);
    ASSERT_TRUE(RunUntil([&] { return UserInfo::Ts() != 0; }));
    // Exactly two: the resume adds one request, and the two seconds of pause add none.
    EXPECT_EQ(gate.Count(serverTime), 2);
    // The gate and the server are locals that go at the end of this body, before the fixture's
    // TearDown, so the game is stopped while both still answer.
    Stop();
}

}  // namespace
