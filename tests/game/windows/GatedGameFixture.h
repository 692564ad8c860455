#pragma once
// The whole game against an embedded server of the test's own, in the data folder's "server" folder, behind
// a gate that counts, holds or fails its requests. The server serves by the machine's clock unless the
// test gives it another (the game's, through ServerClockToUse).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/app/GameSettings.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GameFixture.h"
#include "tests/game/windows/ServerGate.h"

class GatedGameFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto settings = GameSettings::Load(TILEMATCH_SETTINGS_FILE);
        ASSERT_TRUE(settings) << settings.ErrorMessage();
        std::filesystem::create_directories(ServerDir());
        auto started = EmbeddedServer::Start(ServerDir(), settings.Value().BodyKey, ServerClockToUse());
        ASSERT_TRUE(started) << started.ErrorMessage();
        server = std::move(started).Value();
        gate = std::make_unique<ServerGate>(server->BaseUrl());
    }
    void TearDown() override {
        Stop();
        gate.reset();
        server.reset();
        GameFixture::TearDown();
    }

    // Null: the machine's clock.
    virtual std::unique_ptr<ServerClock> ServerClockToUse() { return nullptr; }
    std::filesystem::path ServerDir() const { return DataDir() / "server"; }

    std::unique_ptr<EmbeddedServer> server;
    std::unique_ptr<ServerGate> gate;
};
