#pragma once
// Base of the pointer-driven widgets (button, toggle, slider, input field): whether it is interactable,
// and the transition state it shows, which state observers (colour, scale, sprite swaps) watch.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ListenerList.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const { return state; }

    // Called with the new state whenever it changes; returns the id that removes it.
    int AddStateListener(std::function<void(SelectionState)> listener) {
        return stateChanged.AddListener(std::move(listener));
    }
    void RemoveStateListener(int id) { stateChanged.RemoveListener(id); }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Canvas groups change without telling anyone, so the state is checked once a frame.
    void Update() override;
    void EvaluateState();

private:
    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
    SelectionState state = SelectionState::Normal;
    ListenerList<SelectionState> stateChanged{*this, "state"};
};

}  // namespace engine
