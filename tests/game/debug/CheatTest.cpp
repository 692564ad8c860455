/*
 * Drives the debug console from its triggers down to the text it draws. CheatInstalledTest
 * installs it on a headless application and pushes SDL events or queues pointer and key input,
 * then runs frames so that the console reacts. CheatDrawnTest installs nothing: it draws the
 * console on its own ImGui layer and searches the text logged from one frame. The remaining tests
 * cover logging from several threads and the frame-rate counter and colours. The console is one
 * shared instance with static pages, so the fixture and some tests reset that state first.
 */
#include "game/debug/Cheat.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/data/PlayerData.h"
#include "game/debug/Dbg.h"
#include "tests/game/debug/CheatFixture.h"

namespace {

SDL_Event F12(bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    e.key.keysym.sym = SDLK_F12;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5 is the middle. Only the finger id
// differs between calls, and that is what the console has to count by.
SDL_Event Finger(SDL_EventType type, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

// The console installed on the application as start-up installs it; pointer presses and typing are fed to
// Input each frame before the console reads it.
class CheatInstalledTest : public CheatFixture {
protected:
    void SetUp() override {
        CheatFixture::SetUp();
        // Added before Cheat::Install, so that a frame's input is in place when the console looks
        // at it. Each list is emptied once fed; otherwise the same press would come again every
        // frame.
        app->Loop().AddFrameService([this] {
            for (const auto& [type, position] : pointer) engine::Input::AddPointerEvent(type, position);
            pointer.clear();
            for (engine::EditKey key : keys) engine::Input::AddEditKey(key);
            keys.clear();
            engine::Input::AddText(typed);
            typed.clear();
        });
        Cheat::Install(*app);
        Frames(1);
    }

    // SDL copies the event into its queue, so passing a local is enough. It returns 1 when queued,
    // 0 when filtered out and a negative number on error. A failed ASSERT leaves only this helper,
    // not the test.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // A press and release there, and the frames the layer takes to hand both over.
    void Tap(ImVec2 at) {
        const engine::Vector2 position(at.x, at.y);
        pointer.push_back({engine::PointerEventType::Move, position});
        pointer.push_back({engine::PointerEventType::Down, position});
        pointer.push_back({engine::PointerEventType::Up, position});
        Frames(3);
    }

    // Matches part of a name because ImGui builds a child window's name from its parent's, a
    // slash, its own and a hash. "DEBUGGER" thus fits the children too, but the parent comes
    // before them in the list and is found first. Windows not drawn in the latest frame are not
    // active and are passed over.
    static ImGuiWindow* Window(const std::string& nameFragment) {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string(window->Name).find(nameFragment) != std::string::npos)
                return window;
        return nullptr;
    }

    // The centre of the button bar's button in that row and column of the expanded window.
    ImVec2 BarButton(int row, int column) {
        // Repeats the bar's layout: three equal buttons a row with the style's spacing between,
        // each 30 high times the scale. With a width of 524 and a spacing of 8, a button is (524 -
        // 16) / 3 = 169.33 wide, and column 1 centres on 177.33 + 84.67 = 262, half the width. If
        // the console's layout changes, this has to follow, or the taps land on the wrong button.
        ImGuiWindow* window = Window("DEBUGGER");
        const ImGuiStyle& style = ImGui::GetStyle();
        const float width = window->ContentRegionRect.GetWidth();
        const float third = (width - 2 * style.ItemSpacing.x) / 3;
        const float height = 30 * Cheat::Instance().scale;
        return {window->ContentRegionRect.Min.x + static_cast<float>(column) * (third + style.ItemSpacing.x) +
                    third / 2,
                window->ContentRegionRect.Min.y + static_cast<float>(row) * (height + style.ItemSpacing.y) +
                    height / 2};
    }

    std::vector<std::pair<engine::PointerEventType, engine::Vector2>> pointer;
    std::vector<engine::EditKey> keys;
    std::string typed;
};

TEST_F(CheatInstalledTest, StartsClosedAndF12OpensAndClosesIt) {
    Cheat& cheat = Cheat::Instance();
    EXPECT_FALSE(cheat.IsOpen());
    Push(F12());
    Frames(1);
    EXPECT_TRUE(cheat.IsOpen());
    ASSERT_NE(Window("DEBUGGER"), nullptr);
    // Held down, the key repeats; that is not a second press.
    Push(F12(true));
    Frames(1);
    EXPECT_TRUE(cheat.IsOpen());
    Push(F12());
    Frames(1);
    EXPECT_FALSE(cheat.IsOpen());
    // Closed, it draws no more frames.
    const int drawn = ImGui::GetFrameCount();
    Frames(2);
    EXPECT_EQ(ImGui::GetFrameCount(), drawn);
}

TEST_F(CheatInstalledTest, FourFingersDownOpenItAndThreeDoNot) {
    Cheat& cheat = Cheat::Instance();
    for (SDL_FingerID finger : {1, 2, 3}) Push(Finger(SDL_FINGERDOWN, finger));
    // The same finger reported twice is still one finger.
    Push(Finger(SDL_FINGERDOWN, 3));
    Frames(1);
    EXPECT_FALSE(cheat.IsOpen());
    Push(Finger(SDL_FINGERDOWN, 4));
    Frames(1);
    EXPECT_TRUE(cheat.IsOpen());
    // A fifth finger, or the four lifting, is no new call.
    Push(Finger(SDL_FINGERDOWN, 5));
    for (SDL_FingerID finger : {1, 2, 3, 4, 5}) Push(Finger(SDL_FINGERUP, finger));
    Frames(1);
    EXPECT_TRUE(cheat.IsOpen());
    // The first five fingers have all lifted, so counting starts from none and these four make a
    // second call, which closes the open console.
    for (SDL_FingerID finger : {6, 7, 8, 9}) Push(Finger(SDL_FINGERDOWN, finger));
    Frames(1);
    EXPECT_FALSE(cheat.IsOpen());
}

TEST_F(CheatInstalledTest, TheFrameRateButtonExpandsAndCollapsesTheWindow) {
    Cheat& cheat = Cheat::Instance();
    Push(F12());
    Frames(2);
    ImGuiWindow* window = Window("DEBUGGER");
    ASSERT_NE(window, nullptr);
    // 250 by 150 pixels in the top-left corner, whatever the scale.
    EXPECT_FLOAT_EQ(window->Pos.x, 0);
    EXPECT_FLOAT_EQ(window->Pos.y, 0);
    EXPECT_NEAR(window->Size.x, 250, 0.01);
    EXPECT_NEAR(window->Size.y, 150, 0.01);
    EXPECT_EQ(cheat.windowType, Cheat::DisplayWindowType::FPS);

    // Collapsed, the window has the frame-rate button at its top, and 10 pixels down is inside it.
    // Expanding goes straight to the PlayerData page.
    Tap({window->ContentRegionRect.GetCenter().x, window->ContentRegionRect.Min.y + 10});
    EXPECT_EQ(cheat.windowType, Cheat::DisplayWindowType::PlayerData);
    Frames(1);
    window = Window("DEBUGGER");
    EXPECT_NEAR(window->Size.x, 540, 0.01);
    EXPECT_NEAR(window->Size.y, 960, 0.01);

    struct Page {
        int row;
        int column;
        Cheat::DisplayWindowType page;
    };
    // PlayerData comes last because expanding has already opened it; tapped first, it would pass
    // even if the button did nothing. In this order each tap has to change the page.
    for (Page page :
         {Page{0, 2, Cheat::DisplayWindowType::Console}, Page{1, 0, Cheat::DisplayWindowType::Memory},
          Page{1, 1, Cheat::DisplayWindowType::System}, Page{1, 2, Cheat::DisplayWindowType::Screen},
          Page{2, 0, Cheat::DisplayWindowType::Quality}, Page{2, 1, Cheat::DisplayWindowType::Environment},
          Page{0, 1, Cheat::DisplayWindowType::PlayerData}}) {
        Tap(BarButton(page.row, page.column));
        EXPECT_EQ(cheat.windowType, page.page) << page.row << ", " << page.column;
    }

    // The first place in the bar is the frame-rate button again, which now collapses the window.
    Tap(BarButton(0, 0));
    EXPECT_EQ(cheat.windowType, Cheat::DisplayWindowType::FPS);
    Frames(1);
    EXPECT_NEAR(Window("DEBUGGER")->Size.x, 250, 0.01);
    // Closed and opened again, it is as it was left.
    cheat.Expand(Cheat::DisplayWindowType::Memory);
    Push(F12());
    Frames(1);
    Push(F12());
    Frames(1);
    EXPECT_EQ(cheat.windowType, Cheat::DisplayWindowType::Memory);
}

TEST_F(CheatInstalledTest, TheEditorStoresATypedValueAndRefusesOneThatIsNoNumber) {
    Cheat& cheat = Cheat::Instance();
    Push(F12());
    Frames(1);
    cheat.Expand(Cheat::DisplayWindowType::PlayerData);
    Frames(2);
    // The rows are in a child window, whose content area gives the edges that the tap positions
    // below are measured from.
    ImGuiWindow* rows = Window("DEBUGGER/PlayerData");
    ASSERT_NE(rows, nullptr);
    const ImRect content = rows->ContentRegionRect;
    // The coin row is the first, so its middle is half a frame height below the top.
    const float firstRow = content.Min.y + ImGui::GetFrameHeight() / 2;
    // ImGui makes a button as wide as its label plus the padding on both sides. The button stands
    // at the right edge, so the field is reached 20 pixels to the left of it.
    const float button = ImGui::CalcTextSize("修改").x + ImGui::GetStyle().FramePadding.x * 2;
    const ImVec2 coinField(content.Max.x - button - 20, firstRow);
    const ImVec2 coinButton(content.Max.x - button / 2, firstRow);

    Tap(coinField);
    // The window's keyboard sends text while the field has it.
    EXPECT_TRUE(engine::Input::TextInputRequested());
    // A fresh store shows 0. End puts the cursor behind it and the first Backspace removes it; the
    // second finds nothing left to delete. The six frames give ImGui time to take the keys in,
    // since it spreads queued presses over several frames.
    keys = {engine::EditKey::End, engine::EditKey::Backspace, engine::EditKey::Backspace};
    Frames(6);
    typed = "250";
    Frames(1);
    // Typing changes only the row's content; the stored value follows when the button is tapped.
    EXPECT_EQ(CheatPlayerDataInfo::Find("金币数量")->content, "250");
    Tap(coinButton);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 250);

    // The field still holds 250 and the tap lands to the right of that short text, so the cursor
    // goes to its end and the x makes 250x. The refusal has to name that text and leave the stored
    // 250 alone.
    Tap(coinField);
    typed = "x";
    Frames(1);
    Tap(coinButton);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 250);
    EXPECT_NE(CheatPlayerDataInfo::Find("金币数量")->message.find("250x"), std::string::npos);

    // Closing the console while the field has the keyboard must give the keyboard back, or typing
    // would stay switched on in the game.
    Push(F12());
    Frames(1);
    EXPECT_FALSE(engine::Input::TextInputRequested());
}

TEST_F(CheatInstalledTest, TheGameUnderTheConsoleDoesNotGetItsTaps) {
    // An event system of the game's own, as the UI root has.
    auto node = std::make_unique<engine::Node>("EventSystem");
    // The scene takes over the node below, but the component stays at the same address, so this
    // pointer remains good.
    engine::EventSystem* events = node->AddComponent<engine::EventSystem>();
    app->GetScene().AdoptRoot(std::move(node));
    Push(F12());
    Frames(2);
    // The collapsed window covers 250 by 150 pixels, so (100, 80) is over it and (400, 800) is
    // outside. The event system is off only while the pointer is over the console.
    pointer.push_back({engine::PointerEventType::Move, engine::Vector2(100, 80)});
    Frames(2);
    EXPECT_FALSE(events->Enabled());
    pointer.push_back({engine::PointerEventType::Move, engine::Vector2(400, 800)});
    Frames(2);
    EXPECT_TRUE(events->Enabled());
    // Back over the window first, so that the event system is off when F12 closes the console and
    // the closing has to switch it on again.
    pointer.push_back({engine::PointerEventType::Move, engine::Vector2(100, 80)});
    Frames(2);
    Push(F12());
    Frames(1);
    EXPECT_TRUE(events->Enabled());
}

// No picture is compared: the test asks only that the pixels can be read and the file written,
// into the working directory.
TEST_F(CheatInstalledTest, ExpandedScreenshot) {
    PlayerData::CoinCount.SetValue(1234);
    Cheat& cheat = Cheat::Instance();
    Push(F12());
    Frames(1);
    cheat.Expand(Cheat::DisplayWindowType::PlayerData);
    // Setting content directly stands for typing. Modify then refuses "lots" because it is no
    // number, and leaves the message that the picture is meant to show.
    CheatPlayerDataInfo::Find("撤回数量")->content = "lots";
    (void)CheatPlayerDataInfo::Find("撤回数量")->Modify();
    Frames(3);
    auto pixels = app->ReadPixels();
    ASSERT_TRUE(pixels.Ok()) << pixels.ErrorMessage();
    // To be looked at: the whole page, with the refused edit's message under its row.
    const std::filesystem::path file = std::filesystem::current_path() / "cheat-expanded.png";
    EXPECT_TRUE(engine::PngFile::Write(pixels.Value(), file).Ok());
}

// The console drawn on a layer of the test's own, with the text of one frame taken from the layer.
class CheatDrawnTest : public CheatFixture {
protected:
    // The second of two frames, since a window is laid out before it is first shown. ImGui logs what it
    // draws to the clipboard, which is ours here.
    std::string DrawnText() {
        // Static because ImGui takes plain function pointers here, so the lambdas cannot capture,
        // and because the pointer from c_str has to outlive the call that returns it.
        static std::string clipboard;
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = [](void*, const char* text) { clipboard = text; };
        io.GetClipboardTextFn = [](void*) { return clipboard.c_str(); };
        engine::DrawList list;
        layer.NewFrame(1.0f / 60);
        Cheat::Instance().OnGUI();
        layer.Render(list);
        layer.NewFrame(1.0f / 60);
        // Logging starts after NewFrame and ends before Render, so it takes in just what OnGUI
        // draws in between. LogFinish is what hands the text to the clipboard function, so the
        // string is read only after it.
        ImGui::LogToClipboard();
        Cheat::Instance().OnGUI();
        ImGui::LogFinish();
        layer.Render(list);
        return clipboard;
    }

    engine::ImGuiLayer layer;
};

// SetUp leaves no type switched on, so the first drawing shows the counters but no messages.
// Counting does not depend on the switches: the one error makes Error[1] while its text is still
// hidden.
TEST_F(CheatDrawnTest, TheLogPageShowsWhatWasLoggedOnceItsTypeIsSwitchedOn) {
    Cheat& cheat = Cheat::Instance();
    // Taken while the console is closed, as it always is until called.
    ASSERT_FALSE(cheat.IsOpen());
    Dbg::Log("coins counted");
    Dbg::LogError("store refused");
    cheat.Expand(Cheat::DisplayWindowType::Console);

    std::string text = DrawnText();
    EXPECT_EQ(text.find("coins counted"), std::string::npos) << text;
    EXPECT_NE(text.find("Error[1] "), std::string::npos) << text;
    EXPECT_NE(text.find("Assert[0] "), std::string::npos) << text;

    CheatLogInfo::displayLogs.insert(CheatLogInfo::LogType::Log);
    text = DrawnText();
    EXPECT_NE(text.find("coins counted"), std::string::npos) << text;
    EXPECT_EQ(text.find("store refused"), std::string::npos) << text;

    CheatLogInfo::displayLogs.insert(CheatLogInfo::LogType::Error);
    text = DrawnText();
    const auto coins = text.find("coins counted");
    const auto refused = text.find("store refused");
    ASSERT_NE(refused, std::string::npos) << text;
    // With both types on, entries stand in order of arrival and are not grouped by type.
    EXPECT_LT(coins, refused);
    // The time of arrival, then the message as the log wrote it, head and all.
    const std::vector<CheatLogInfo::LogData> entries = CheatLogInfo::LogDatas();
    // Refers into entries, the copy kept above, so it stays good for the checks that follow.
    const CheatLogInfo::LogData& last = entries.back();
    EXPECT_EQ(last.logType, CheatLogInfo::LogType::Error);
    // Eight characters with colons at places 2 and 5, as in 09:05:06.
    ASSERT_EQ(last.time.size(), 8u);
    EXPECT_EQ(last.time[2], ':');
    EXPECT_EQ(last.time[5], ':');
    EXPECT_NE(text.find(last.time + " [" + last.condition + "] "), std::string::npos) << text;

    CheatLogInfo::Clear();
    text = DrawnText();
    EXPECT_EQ(text.find("coins counted"), std::string::npos) << text;
    EXPECT_NE(text.find("Error[0] "), std::string::npos) << text;
}

TEST_F(CheatDrawnTest, ThePlayerDataPageShowsEachValueAsTheGameHasIt) {
    // Set after SetUp filled the rows from the empty store, so 4321 appears only if the page takes
    // the values afresh.
    PlayerData::CoinCount.SetValue(4321);
    PlayerData::BoxStarCount.SetValue(7);
    Cheat::Instance().Expand(Cheat::DisplayWindowType::PlayerData);
    const std::string text = DrawnText();
    EXPECT_NE(text.find("金币数量"), std::string::npos) << text;
    EXPECT_NE(text.find("4321"), std::string::npos) << text;
    EXPECT_NE(text.find("箱子星星数"), std::string::npos) << text;
    EXPECT_LT(text.find("金币数量"), text.find("箱子星星数"));
}

// Also looks for the frame-rate text on each of the three pages, since that button belongs to the
// window and not to a page.
TEST_F(CheatDrawnTest, EveryPageDrawsItsTitle) {
    struct Page {
        Cheat::DisplayWindowType page;
        const char* title;
    };
    for (Page page : {Page{Cheat::DisplayWindowType::Memory, "Memory Information"},
                      Page{Cheat::DisplayWindowType::System, "System Information"},
                      Page{Cheat::DisplayWindowType::Screen, "Screen Information"}}) {
        Cheat::Instance().Expand(page.page);
        const std::string text = DrawnText();
        EXPECT_NE(text.find(page.title), std::string::npos) << text;
        EXPECT_NE(text.find("FPS:"), std::string::npos) << text;
    }
}

TEST_F(CheatFixture, EntriesLoggedFromOtherThreadsAreAllKept) {
    // Called for its effect alone: the console exists before the first worker logs.
    Cheat::Instance();
    const std::size_t before = CheatLogInfo::Count(CheatLogInfo::LogType::Log);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) engine::Log::Info("from a worker");
        });
    for (std::thread& thread : threads) thread.join();
    // Four threads of 50 entries make 200. The joins come first, so no entry is still on its way,
    // and counting from before leaves out those already there. A list without locking could lose
    // some.
    EXPECT_EQ(CheatLogInfo::Count(CheatLogInfo::LogType::Log), before + 200);
}

struct FrameRateColour {
    std::int32_t fps;
    std::int32_t target;
    engine::Color colour;
};

class CheatFrameRateTest : public testing::TestWithParam<FrameRateColour> {};

// Compares red, green and blue but not alpha. The floats are compared exactly, so the constants
// below must match the console's own to the last digit.
TEST_P(CheatFrameRateTest, TheButtonIsColouredByItsShareOfTheTarget) {
    const engine::Color colour = Cheat::FPS::ColorFor(GetParam().fps, GetParam().target);
    EXPECT_EQ(colour.r, GetParam().colour.r);
    EXPECT_EQ(colour.g, GetParam().colour.g);
    EXPECT_EQ(colour.b, GetParam().colour.b);
}

const engine::Color Yellow{1, 0.92f, 0.016f, 1};
const engine::Color Red{1, 0, 0, 1};

// A rate at a bound falls to the lower colour. For a target of 60 the bounds are 45, 30 and 15: 46
// is white, 45 yellow, 30 red and 15 black.
INSTANTIATE_TEST_SUITE_P(
    Steps, CheatFrameRateTest,
    testing::Values(FrameRateColour{60, 60, engine::Color::White()},
                    FrameRateColour{46, 60, engine::Color::White()}, FrameRateColour{45, 60, Yellow},
                    FrameRateColour{31, 60, Yellow}, FrameRateColour{30, 60, Red},
                    FrameRateColour{16, 60, Red}, FrameRateColour{15, 60, engine::Color::Black()},
                    FrameRateColour{0, 60, engine::Color::Black()},
                    // Whole-frame bounds: a quarter of 30 is 7, half 15, three quarters 22.
                    FrameRateColour{23, 30, engine::Color::White()}, FrameRateColour{22, 30, Yellow},
                    FrameRateColour{8, 30, Red}, FrameRateColour{7, 30, engine::Color::Black()}));

TEST(CheatFrameRate, IsCountedOverEachWholeSecond) {
    // The counters are static and frames drawn by earlier tests have moved them, so they start
    // from zero here.
    Cheat::FPS::fps = 0;
    Cheat::FPS::frameNumber = 0;
    Cheat::FPS::frameTime = 0;
    // Three quarters of a second publish nothing; the fourth call reaches one second and gives 4 /
    // 1 = 4. Quarters and halves are exact in binary, so the sum hits 1 without rounding.
    for (int i = 0; i < 3; ++i) Cheat::FPS::Count(0.25f);
    EXPECT_EQ(Cheat::FPS::fps, 0);
    Cheat::FPS::Count(0.25f);
    EXPECT_EQ(Cheat::FPS::fps, 4);
    // Two slow frames: 2 frames over 1.25 seconds, truncated.
    Cheat::FPS::Count(0.5f);
    Cheat::FPS::Count(0.75f);
    // 2 / 1.25 is 1.6, cut to 1. The time past the full second is divided in, and the frame count
    // then starts again from 0.
    EXPECT_EQ(Cheat::FPS::fps, 1);
    EXPECT_EQ(Cheat::FPS::frameNumber, 0);
}

}  // namespace
