#pragma once
// What a control's interactable subject tells its observers: whether the control can be used now.

class IInteractableObserver {
public:
    virtual ~IInteractableObserver() = default;
    virtual void OnInteractableChange(bool interactable) = 0;
};
