#pragma once
// A headless application of the game's scene on a fresh memory store, for the debug console's tests; the
// console's pages keep their state for the run, so it is reset for each test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/storage/MemoryStore.h"
#include "game/data/StoredData.h"
#include "game/debug/Cheat.h"
#include "game/debug/CheatLogInfo.h"
#include "game/debug/CheatPlayerDataInfo.h"
#include "game/resources/GameScene.h"

class CheatFixture : public testing::Test {
protected:
    void SetUp() override {
        StoredData::SetStore(&store);
        const char* args[] = {"tilematch", "--headless"};
        ASSERT_FALSE(options.Parse(2, args));
        auto created = engine::Application::Create(options, "Cheat test");
        ASSERT_TRUE(created.Ok()) << created.ErrorMessage();
        app = std::move(created).Value();
        GameScene::Set(&app->GetScene());
        CheatLogInfo::Clear();
        CheatLogInfo::displayLogs.clear();
        CheatLogInfo::showDetail = false;
        for (CheatableData& row : CheatPlayerDataInfo::cheatableDataDic()) {
            row.content = row.Data().ToString();
            row.message.clear();
        }
    }

    void TearDown() override {
        app.reset();
        GameScene::Set(nullptr);
        StoredData::SetStore(nullptr);
        engine::Input::BeginFrame();
        engine::Input::RequestTextInput(false);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) app->Loop().RunFrame();
    }

    engine::MemoryStore store;
    engine::AppOptions options;
    std::unique_ptr<engine::Application> app;
};
