#pragma once
// A headless scene for the event system and widget tests: a 400 x 400 screen with one canvas at a
// pixel per unit, an event system, plain hit rectangles, and input fed into the next frame the way a
// platform backend feeds it.

#include <functional>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A plain rectangle the pointer can hit, standing in for an image.
class HitRect : public Graphic {};

class PointerTestScene {
public:
    PointerTestScene() {
        Screen::Set(400, 400);
        canvasRoot = runner.GetScene().CreateRoot("Canvas");
        canvas = canvasRoot->AddComponent<Canvas>();
        eventSystem = runner.GetScene().CreateRoot("EventSystem")->AddComponent<EventSystem>();
        runner.Loop().AddFrameService([this] {
            auto feed = std::move(pending);
            pending.clear();
            for (auto& f : feed) f();
        });
        runner.Step();
    }

    // A hit rectangle under `parent` covering `size` screen pixels from `topLeft`.
    Node* AddRect(Node* parent, std::string name, Vector2 topLeft, Vector2 size) {
        Node* node = parent->AddChild(std::move(name));
        node->SetSizeDelta(size);
        node->SetPosition(Vector3(canvas->ScreenToCanvas(topLeft + size / 2)));
        node->AddComponent<HitRect>();
        return node;
    }
    Node* AddRect(std::string name, Vector2 topLeft, Vector2 size) {
        return AddRect(canvasRoot, std::move(name), topLeft, size);
    }

    // Queued for the next frame, in order.
    void Down(Vector2 p) {
        Queue([p] { Input::AddPointerEvent(PointerEventType::Down, p); });
    }
    void Move(Vector2 p) {
        Queue([p] { Input::AddPointerEvent(PointerEventType::Move, p); });
    }
    void Up(Vector2 p) {
        Queue([p] { Input::AddPointerEvent(PointerEventType::Up, p); });
    }
    void Type(std::string text) {
        Queue([text] { Input::AddText(text); });
    }
    // What an input method shows while it composes.
    void Compose(std::string text) {
        Queue([text] { Input::SetComposition(text); });
    }
    void Key(EditKey key) {
        Queue([key] { Input::AddEditKey(key); });
    }
    // A press and a release in one frame.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
        Step();
    }

    void Step(int frames = 1) { runner.Step(frames); }

    // Declared before the runner: handlers still write to it while the scene is torn down.
    std::vector<std::string> journal;
    HeadlessRunner runner;
    Node* canvasRoot = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;

private:
    void Queue(std::function<void()> f) { pending.push_back(std::move(f)); }

    std::vector<std::function<void()>> pending;
};

}  // namespace engine
