/*
 * Feeds hand-built SDL events through SDL's queue into the event mapper and checks what comes out
 * on the other side. Window and app events end up as pause, resume or quit calls on the runner's
 * loop; mouse, finger, key and text events end up in the static Input state. The mapper carries
 * state from one event to the next, such as whether the app is paused and which finger leads, so
 * the order of events matters. Input must begin a new frame wherever a check should see just its
 * own events.
 */
#include "engine/app/SdlEventMapper.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

class PauseJournal : public Component {
public:
    Journal journal;
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
};

// The window ID stays zero, since no window exists in these tests.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Positions are in window points. `which` names the mouse; SDL_TOUCH_MOUSEID there marks a mouse
// event that SDL made up from a touch.
SDL_Event MouseButton(SDL_EventType type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// Unlike mouse positions, finger positions are fractions of the window from 0 to 1. All fingers
// share one touch device, so the finger ID alone tells them apart.
SDL_Event Finger(SDL_EventType type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// The event holds a fixed-size array, so the copy is bounded by it and always terminated; longer
// text would be cut.
SDL_Event Editing(const char* composing) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, composing, sizeof(e.edit.text));
    return e;
}

SDL_Event Typed(const char* committed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, committed, sizeof(e.text.text));
    return e;
}

// Events go through SDL's own queue, as the window backend receives them.
class SdlEventMapperTest : public ::testing::Test {
protected:
    // The events part of SDL is enough here and needs no display.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever is already queued after start-up, so that Feed passes on the test's own
        // events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Input is shared by the whole process; a new frame clears the pointer events, keys and
        // typed text of an earlier test.
        Input::BeginFrame();
        listener = runner.GetScene().CreateRoot("Listener")->AddComponent<PauseJournal>();
    }
    // Shuts down every SDL subsystem, including the video part if the clipboard test stops early.
    void TearDown() override { SDL_Quit(); }

    // Queues the whole batch first, then drains the queue into the mapper in the same order. A
    // failed assertion leaves this helper but not the calling test.
    void Feed(const std::vector<SDL_Event>& events) {
        // Iterates by copy because SDL_PushEvent takes a pointer to a non-const event. It returns
        // 1 on success, 0 if a filter dropped the event and a negative value on error.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event received;
        while (SDL_PollEvent(&received)) mapper.Handle(received, runner.Loop());
    }

    HeadlessRunner runner;
    SdlEventMapper mapper;
    PauseJournal* listener = nullptr;
};

struct PauseCase {
    const char* name;
    std::vector<SDL_Event> events;
    Journal expected;
};

TEST_F(SdlEventMapperTest, PausesAndResumesOncePerTransitionAndNotOnFocusLoss) {
    // What counts is the change of state, not the number of reports: background plus minimised is
    // one pause, and foreground plus restored is one resume. Focus changes add nothing, and a
    // restore without a pause before it stays silent.
    const std::vector<PauseCase> cases = {
        {"minimise and restore",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"repeated reports",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"focus lost and regained",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {}},
        {"restored without being minimised", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}},
        {"focus lost while minimised",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"pause", "resume"}},
        {"a phone reports both ways",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          AppEvent(SDL_APP_DIDENTERFOREGROUND), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}},
        {"back maximised",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)},
         {"pause", "resume"}},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mapper forgets the paused state of the previous case. The listener lives on across
        // cases, so its journal is emptied as well.
        mapper = SdlEventMapper();
        listener->journal.clear();
        Feed(c.events);
        EXPECT_EQ(listener->journal, c.expected);
        EXPECT_FALSE(runner.Loop().QuitRequested());
    }
}

TEST_F(SdlEventMapperTest, QuitAndWindowCloseRequestQuit) {
    for (SDL_Event e : {AppEvent(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_CLOSE)}) {
        // A quit request stays set on its loop, so each event gets a new runner; otherwise the
        // second event would pass on the strength of the first. Feed is not used because it passes
        // events to the fixture's loop.
        HeadlessRunner fresh;
        SDL_PushEvent(&e);
        SDL_Event received;
        while (SDL_PollEvent(&received)) mapper.Handle(received, fresh.Loop());
        EXPECT_TRUE(fresh.Loop().QuitRequested());
    }
}

TEST_F(SdlEventMapperTest, LeftMouseButtonBecomesPointerEventsInPixels) {
    // A high-density window: 540 x 960 points drawn with 1080 x 1920 pixels.
    mapper.SetWindowSize(540, 960, 1080, 1920);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 12;
    move.motion.y = 34;
    // There are two pixels to a point, so (10, 20) becomes (20, 40) and (12, 34) becomes (24, 68).
    // The right button and the touch-made mouse press are dropped, leaving three of the five
    // events.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), move, MouseButton(SDL_MOUSEBUTTONUP, 12, 34),
          MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_EQ(events[0].position, Vector2(20, 40));
    EXPECT_EQ(events[1].type, PointerEventType::Move);
    EXPECT_EQ(events[1].position, Vector2(24, 68));
    EXPECT_EQ(events[2].type, PointerEventType::Up);
    EXPECT_EQ(events[2].position, Vector2(24, 68));
    // The release ended the hold, and neither of the two ignored presses began another.
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlEventMapperTest, OnlyTheFirstFingerDrivesThePointer) {
    mapper.SetWindowSize(540, 960, 1080, 1920);
    // While finger 7 is down, the three events of finger 8 are dropped. Once 7 is lifted the
    // pointer is free, and the next press of 8 takes it. Fractions scale by the pixel size: 0.5 x
    // 1080 = 540 and 0.25 x 1920 = 480.
    Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERUP, 8, 0.2f, 0.2f),
          Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), Finger(SDL_FINGERUP, 7, 0.25f, 0.5f),
          Finger(SDL_FINGERDOWN, 8, 1.0f, 1.0f)});
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_EQ(events[0].position, Vector2(540, 480));
    EXPECT_EQ(events[1].type, PointerEventType::Move);
    EXPECT_EQ(events[1].position, Vector2(270, 960));
    EXPECT_EQ(events[2].type, PointerEventType::Up);
    EXPECT_EQ(events[3].type, PointerEventType::Down);
    EXPECT_EQ(events[3].position, Vector2(1080, 1920));
}

TEST_F(SdlEventMapperTest, KeysAndTextReachInput) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    // A held key's repeat counts as another edit, hence two backspaces. The A key adds no edit
    // key, and the typed text comes from the text event alone.
    Feed({Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true),
          Key(SDL_SCANCODE_LEFT, SDLK_LEFT), Key(SDL_SCANCODE_RETURN, SDLK_RETURN),
          Key(SDL_SCANCODE_A, SDLK_a), text});
    EXPECT_EQ(Input::EditKeys(),
              (std::vector<EditKey>{EditKey::Backspace, EditKey::Backspace, EditKey::Left, EditKey::Enter}));
    EXPECT_EQ(Input::TypedText(), "h\xC3\xA9");
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(SdlEventMapperTest, AnInputMethodsCompositionLastsUntilItIsCommitted) {
    Feed({Editing("\xE3\x84\xB1"), Editing("\xEA\xB0\x80")});  // ㄱ, then 가
    EXPECT_EQ(Input::CompositionText(), "\xEA\xB0\x80");
    EXPECT_EQ(Input::TypedText(), "");
    Input::BeginFrame();
    EXPECT_EQ(Input::CompositionText(), "\xEA\xB0\x80") << "a composition outlives the frame";
    // Order matters within the batch: the commit ends the old composition, then the editing event
    // starts the new one. The other way round, the commit would wipe the new composition.
    Feed({Typed("\xEA\xB0\x80"), Editing("\xE3\x84\xB4")});  // 가 committed, ㄴ begun
    EXPECT_EQ(Input::TypedText(), "\xEA\xB0\x80");
    EXPECT_EQ(Input::CompositionText(), "\xE3\x84\xB4");
    Feed({Typed("\xEB\x82\x98")});  // 나 committed with no composition after it
    EXPECT_EQ(Input::CompositionText(), "");
}

// The clipboard lives in SDL's video part; its dummy driver keeps it in the process.
TEST_F(SdlEventMapperTest, CtrlVAndShiftInsertPasteTheClipboardAsTypedText) {
    // SDL chooses its video driver when the video part starts, so the variable must be set first.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("me@example.jp"), 0) << SDL_GetError();
    struct Case {
        const char* name;
        SDL_Event key;
        const char* typed;
    };
    // Ctrl, Cmd and Shift+Insert paste; the last three rows lack a full shortcut. No text event is
    // fed in this test, so any typed text can come from the clipboard alone.
    const Case cases[] = {
        {"Ctrl+V", Key(SDL_SCANCODE_V, SDLK_v, false, KMOD_LCTRL), "me@example.jp"},
        {"Cmd+V", Key(SDL_SCANCODE_V, SDLK_v, false, KMOD_RGUI), "me@example.jp"},
        {"Shift+Insert", Key(SDL_SCANCODE_INSERT, SDLK_INSERT, false, KMOD_LSHIFT), "me@example.jp"},
        {"V alone", Key(SDL_SCANCODE_V, SDLK_v), ""},
        {"Insert alone", Key(SDL_SCANCODE_INSERT, SDLK_INSERT), ""},
        {"Shift+V", Key(SDL_SCANCODE_V, SDLK_v, false, KMOD_LSHIFT), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the text pasted by the previous case, which would otherwise still be there for
        // this one.
        Input::BeginFrame();
        Feed({c.key});
        EXPECT_EQ(Input::TypedText(), c.typed);
        // A paste shows up as typed text and must not also be reported as an edit key.
        EXPECT_TRUE(Input::EditKeys().empty());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlEventMapperTest, EscapeAndThePhonesBackKeyAreTheBackAction) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        Input::BeginFrame();
        // The key code is looked up from the scancode, so the two fields of the event agree.
        Feed({Key(scancode, SDL_GetKeyFromScancode(scancode))});
        EXPECT_TRUE(Input::BackPressed()) << SDL_GetScancodeName(scancode);
        EXPECT_TRUE(Input::EditKeys().empty());
    }
}

}  // namespace
}  // namespace engine
