/*
 * Gives platform tests a bridge whose phone side is a recorder, so both directions can be driven
 * without a device. Calls going out through CrossAndroid end in RecordingAndroidLayer, which
 * stores them and answers from tables the test fills. Callbacks coming in go through Deliver,
 * which posts a message to the bridge's object and steps one frame. The store, scene and layer are
 * installed as static pointers into the fixture, so TearDown has to take them out before the
 * members die.
 */
#pragma once
// A headless scene with a memory store, the bridge on a recording Android layer, and the facades' state
// reset before and after each test; host messages are delivered by stepping frames.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryStore.h"
#include "game/data/StoredData.h"
#include "game/platform/AdController.h"
#include "game/platform/AnalysisController.h"
#include "game/platform/AndroidLayer.h"
#include "game/platform/CrossAndroid.h"
#include "game/platform/PlatformController.h"
#include "game/resources/GameScene.h"

// Records every call with its arguments and answers what the test set, or false and the empty text.
class RecordingAndroidLayer : public AndroidLayer {
public:
    struct Record {
        std::string method;
        std::vector<Argument> arguments;
        Returns returns;
    };

    engine::Result<bool> FindActivity(const std::string& className) override {
        lookups.push_back(className);
        return activity;
    }
    engine::Result<Answer> Call(const std::string& method, const std::vector<Argument>& arguments,
                                Returns returns) override {
        // Recorded before anything is decided, so Count also includes calls that go on to fail.
        calls.push_back({method, arguments, returns});
        // A method listed in failing gives an error even when it also has an answer. A set answer
        // is returned as it is, without a check against the kind asked for in returns.
        if (failing.count(method)) return engine::Error{method + " threw"};
        if (auto answer = answers.find(method); answer != answers.end()) return answer->second;
        if (returns == Returns::Boolean) return Answer{false};
        if (returns == Returns::Text) return Answer{std::string()};
        return Answer{};
    }

    int Count(const std::string& method) const {
        int count = 0;
        for (const Record& call : calls) count += call.method == method ? 1 : 0;
        return count;
    }

    engine::Result<bool> activity = true;
    std::map<std::string, Answer> answers;
    std::set<std::string> failing;
    std::vector<std::string> lookups;
    std::vector<Record> calls;
};

class PlatformTest : public testing::Test {
protected:
    void SetUp() override {
        StoredData::SetStore(&store);
        GameScene::Set(&runner.GetScene());
        CrossPlatform::CrossAndroid::SetLayer(&layer);
        ResetFacades();
    }
    void TearDown() override {
        ResetFacades();
        CrossPlatform::CrossAndroid::SetLayer(nullptr);
        GameScene::Set(nullptr);
        StoredData::SetStore(nullptr);
    }

    // These fields are static and outlive a test, so another facade field that tests change needs
    // a line here too.
    static void ResetFacades() {
        AdController::caseAdPauseApp = false;
        AdController::WatchVideoCompletedAction = nullptr;
        AdController::WatchInterstitialCompletedAction = nullptr;
        AdController::watchInterstitialReason.clear();
        AdController::watchVideoReason.clear();
        AdController::isBannerLoaded = false;
        AdController::isInterstitialAdPlaying = false;
        AdController::isRewardAdPlaying = false;
        AnalysisController::Received = false;
        AnalysisController::UserType = 0;
        PlatformController::LanguageAndCountry.clear();
        PlatformController::SuccessAction = nullptr;
        PlatformController::FailAction = nullptr;
        PlatformController::SetFallbacks("", "");
    }

    CrossPlatform::CrossAndroid& Bridge() { return CrossPlatform::CrossAndroid::Instance(); }

    // A callback from the Android layer, delivered in the next frame as the phone's would be.
    void Deliver(const std::string& method, const std::string& text = {}) {
        // The result is dropped; the call makes sure the bridge has been asked for before a
        // message is addressed to its object by name.
        Bridge();
        runner.Loop().Messages().SendMessage(CrossPlatform::CrossAndroid::ObjectName, method, text);
        runner.Step();
    }

    engine::LogCapture log;
    engine::MemoryStore store;
    RecordingAndroidLayer layer;
    // Declared last and therefore destroyed first, while the layer, store and log still exist.
    engine::HeadlessRunner runner;
};
