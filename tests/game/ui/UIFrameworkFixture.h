/*
 * Loads the UIFramework template, hangs windows built from small JSON snippets under its window
 * container, and hands the finished tree to a headless scene. Build does this and then runs one
 * frame; Adopt stops before that frame, for tests that look at the state as the tree has just
 * woken. The test windows fix their traits through template arguments and write what they are told
 * to one journal shared by the process, which Adopt empties. Adopt also fills the node and
 * component pointers, so a test must call Build or Adopt before it uses them.
 */
#pragma once
// The UI root template in a headless scene, with test windows placed under its window container before it
// starts, and the test windows that report what they were told.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/resources/GameScene.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"

// What every test window was told, in order: "<window>.OnWindowShow(<other>)", "<window>.Refresh", ...
inline std::vector<std::string>& WindowJournal() {
    // A local static of an inline function is one object for the whole program, so windows and
    // tests compiled in different sources share this journal.
    static std::vector<std::string> journal;
    return journal;
}

// The traits are fixed at compile time, so each alias below is a class of its own. The return
// types need the leading `::` because inside the class the methods hide the enums of the same
// names.
template <WindowType Layer, LucencyType Lucency, ExistType Exist, DisplayType Display, bool TouchMask>
class TestWindow : public UIBaseWindow {
public:
    ::WindowType WindowType() const override { return Layer; }
    ::LucencyType LucencyType() const override { return Lucency; }
    ::ExistType ExistType() const override { return Exist; }
    ::DisplayType DisplayType() const override { return Display; }
    bool EnableShowTouchMask() const override { return TouchMask; }
    void OnWindowShow(UIIBaseWindow& w) override {
        // The receiver's name comes first and `w` is the window that opened, which may be the
        // receiver itself: NormalWindow hearing of PopupWindow gives
        // "NormalWindow.OnWindowShow(PopupWindow)".
        WindowJournal().push_back(WindowName() + ".OnWindowShow(" + w.WindowName() + ")");
    }
    void OnWindowHide(UIIBaseWindow& w) override {
        WindowJournal().push_back(WindowName() + ".OnWindowHide(" + w.WindowName() + ")");
    }
    const std::optional<WindowParameter>& ShowParameter() const { return windowShowParameter; }

protected:
    // Journalled along with the notifications, so a test can check where the refresh falls among
    // them.
    void RefreshDisplay() override { WindowJournal().push_back(WindowName() + ".Refresh"); }
};

using NormalWindow =
    TestWindow<WindowType::Normal, LucencyType::Impenetrable, ExistType::Single, DisplayType::Cover, false>;
using PopupWindow =
    TestWindow<WindowType::Popup, LucencyType::Impenetrable, ExistType::Single, DisplayType::Cover, false>;
using TranslucentPopupWindow =
    TestWindow<WindowType::Popup, LucencyType::Translucence, ExistType::Single, DisplayType::Cover, false>;
using BlockingPopupWindow =
    TestWindow<WindowType::Popup, LucencyType::Impenetrable, ExistType::Single, DisplayType::Cover, true>;
using MultiWindow =
    TestWindow<WindowType::Normal, LucencyType::Impenetrable, ExistType::Multi, DisplayType::Cover, false>;
using RepeatWindow =
    TestWindow<WindowType::Normal, LucencyType::Impenetrable, ExistType::Repeat, DisplayType::Cover, false>;
using FreezingPopupWindow = TestWindow<WindowType::Popup, LucencyType::Translucence, ExistType::Single,
                                       DisplayType::FreezePopup, false>;
using HidingPopupWindow = TestWindow<WindowType::Popup, LucencyType::Translucence, ExistType::Single,
                                     DisplayType::HidePopup, false>;

// Show takes 0.5 s, hide 0.25 s, freeze and unfreeze 0.1 s; "empty" enters a state without length.
constexpr const char* kWindowController = R"({
  "parameters": ["show", "hide", "freeze", "unfreeze", "empty"], "defaultState": "idle",
  "states": [{"name": "idle"}, {"name": "show", "clip": "show"}, {"name": "hide", "clip": "hide"},
             {"name": "freeze", "clip": "short"}, {"name": "unfreeze", "clip": "short"}, {"name": "empty"}],
  "transitions": [{"from": "Any", "to": "show", "trigger": "show"}, {"from": "Any", "to": "hide", "trigger": "hide"},
                  {"from": "Any", "to": "freeze", "trigger": "freeze"},
                  {"from": "Any", "to": "unfreeze", "trigger": "unfreeze"},
                  {"from": "Any", "to": "empty", "trigger": "empty"}],
  "clips": {"show": {"length": 0.5}, "hide": {"length": 0.25}, "short": {"length": 0.1}}})";

class UIFrameworkTest : public ::testing::Test {
protected:
    // Window class names, each placed under the window container; `animated` ones get the controller.
    struct Placed {
        // Serves as component type and, with "Node" added, as node name: "PopupWindow" sits on the
        // node "PopupWindowNode".
        std::string className;
        bool animated;
    };

    void Build(const std::vector<Placed>& placed) {
        Adopt(placed);
        runner.Step();
    }

    // The tree in the scene, awake, before its first frame.
    void Adopt(const std::vector<Placed>& placed) {
        // The journal outlives a single test, so entries of an earlier one must go before this
        // tree wakes.
        WindowJournal().clear();
        GameScene::Set(&runner.GetScene());
        auto tree =
            engine::Template::Load(std::string(TEST_SOURCE_DIR) + "/../content/templates/UIFramework.json");
        ASSERT_TRUE(tree.Ok()) << tree.ErrorMessage();
        std::unique_ptr<engine::Node> rootTree = std::move(tree).Value();
        engine::Node* container = rootTree->Find("UICanvas/Windows");
        // The windows join while the tree is still outside the scene, so they are there when it
        // wakes. A class name given twice makes two nodes, which the test for refused duplicates
        // relies on.
        for (const Placed& p : placed) {
            nlohmann::json window = {{"name", p.className + "Node"},
                                     {"components", nlohmann::json::array({{{"type", p.className}}})}};
            // A window without an Animator has no clips to play, so tests can check its final
            // state right after a call, with no frames in between.
            if (p.animated)
                window["components"].push_back(
                    {{"type", "Animator"}, {"controller", nlohmann::json::parse(kWindowController)}});
            auto built = engine::Template::Parse(window.dump(), p.className);
            ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
            container->AdoptChild(std::move(built).Value());
        }
        // The scene owns the tree from here on; the pointers taken below are borrowed and hold
        // only as long as it does.
        root = runner.GetScene().AdoptRoot(std::move(rootTree));
        manager = root->GetComponent<UIManager>();
        masks = root->GetComponent<UIMaskManager>();
        popupLayer = root->Find("UICanvas/UINodes/UIPopup");
        popupMask = root->Find("UICanvas/UINodes/UIPopup/UIPopupMask");
        touchMask = root->Find("UICanvas/UITouchMask");
    }

    // The runner is a member and is destroyed after TearDown, so the global scene pointer is
    // cleared while its scene still exists.
    void TearDown() override { GameScene::Set(nullptr); }

    template <class T>
    T* Window(const std::string& name) {
        return manager->GetWindow<T>(name);
    }

    // Enough frames for the longest animation.
    void Settle() { runner.Step(60); }

    engine::HeadlessRunner runner;
    // These stay null until Adopt has run to its end; a failed ASSERT in it returns before they
    // are set.
    engine::Node* root = nullptr;
    UIManager* manager = nullptr;
    UIMaskManager* masks = nullptr;
    engine::Node* popupLayer = nullptr;
    engine::Node* popupMask = nullptr;
    engine::Node* touchMask = nullptr;
};
