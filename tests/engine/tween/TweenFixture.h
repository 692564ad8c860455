#pragma once
// A headless scene stepped in frames of exactly 1/8 s, with a node to tween and a journal for callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace engine {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void TearDown() override { Time::SetTimeScale(1); }

    void Frames(int count, double seconds = kFrame) { runner.Step(count, seconds); }
    std::function<void()> Note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }

    HeadlessRunner runner;
    Scene& scene = runner.GetScene();
    Node* root = scene.CreateRoot("Root");
    Node* box = root->AddChild("Box");
    std::vector<std::string> journal;
};

}  // namespace engine
