/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle nodes.
 * Changes of value from code and from the pointer both end in Set, which clamps, stores, updates
 * the anchors and then notifies. A pointer position first becomes a fraction of the track in
 * FollowPointer, and SetNormalizedValue turns that fraction into a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/EventSystem.h"

namespace engine {

ENGINE_COMPONENT(Slider);

void Slider::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("fillRect", fillRect);
    visitor.Field("handleRect", handleRect);
    visitor.Field("minValue", minValue);
    visitor.Field("maxValue", maxValue);
    visitor.Field("wholeNumbers", wholeNumbers);
    visitor.Field("value", value);
}

void Slider::SetMinValue(float newMin) {
    minValue = newMin;
    Set(value, true);
    // Set returns early when the value still fits, yet its place in the range has moved: value 5
    // in 0 to 10 sits at 0.5, and at 0.25 once the maximum is 20. The anchors therefore need their
    // own update here.
    UpdateVisuals();
}

void Slider::SetMaxValue(float newMax) {
    maxValue = newMax;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below, so it counts as the minimum.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    // The inverse of NormalizedValue: 0.25 in a range of 10 to 30 gives 10 + 20 * 0.25 = 15,
    // before any rounding in ClampValue.
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(Node* node) {
    fillRect = Ref<Node>(node);
    UpdateVisuals();
}

void Slider::SetHandleRect(Node* node) {
    handleRect = Ref<Node>(node);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base call comes first so that the pressed state is recorded even when the value may not
    // be changed.
    if (!IsInteractable()) return;
    eventData.useDragThreshold = false;
    FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) FollowPointer(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Values read from a template are taken as they are; the range applies from here on.
    Set(value, false);
    UpdateVisuals();
}

float Slider::ClampValue(float raw) const {
    // std::clamp requires its low bound not to exceed its high one, so a range given in reverse is
    // sorted first.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::clamp(raw, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Set(float newValue, bool notify) {
    float clamped = ClampValue(newValue);
    // Repeated drag events that land on the same value stop here and do not notify again.
    if (clamped == value) return;
    value = clamped;
    UpdateVisuals();
    // The value and the anchors are already up to date when the listeners run.
    if (notify) onValueChanged.Invoke(clamped);
}

void Slider::UpdateVisuals() {
    float normalized = NormalizedValue();
    if (Node* fill = fillRect.Get()) {
        // Only the horizontal anchors follow the value; the vertical ones keep what the layout
        // gave them.
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({normalized, fill->AnchorMax().y});
    }
    if (Node* handle = handleRect.Get()) {
        handle->SetAnchorMin({normalized, handle->AnchorMin().y});
        handle->SetAnchorMax({normalized, handle->AnchorMax().y});
    }
}

// The pointer is measured along the area the handle (or else the fill) moves in, so the handle stays
// under it; a slider with neither uses its own rectangle.
void Slider::FollowPointer(const PointerEventData& eventData) {
    Node* area = GetNode();
    if (Node* handle = handleRect.Get(); handle && handle->Parent())
        area = handle->Parent();
    else if (Node* fill = fillRect.Get(); fill && fill->Parent())
        area = fill->Parent();
    Rect rect = area->GetRect();
    // A track without width has no fraction to measure and would divide by zero.
    if (rect.width <= 0) return;
    auto local = EventSystem::ScreenToLocalPoint(*area, eventData.position);
    // With a track from x -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75. A pointer
    // past either end is clamped by SetNormalizedValue, and a position with no local point leaves
    // the value alone.
    if (local) SetNormalizedValue((local->x - rect.x) / rect.width);
}

}  // namespace engine
