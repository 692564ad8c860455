#pragma once
// A selectable value between a minimum and a maximum, filled from the left: the fill's right anchor
// and the handle's anchors follow the value, and pressing or dragging along the slider sets it.

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    ListenerList<float> onValueChanged{*this, "onValueChanged"};

    float MinValue() const { return minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    float Value() const { return value; }
    // Clamped to the range (and rounded for whole numbers); tells the listeners when it changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    Node* FillRect() const { return fillRect.Get(); }
    void SetFillRect(Node* node);
    Node* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(Node* node);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    float ClampValue(float raw) const;
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& eventData);

    Ref<Node> fillRect;
    Ref<Node> handleRect;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

}  // namespace engine
