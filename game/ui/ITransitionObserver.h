#pragma once
// What a transition subject tells its observers about the pointer over an interactable control.

class ITransitionObserver {
public:
    virtual ~ITransitionObserver() = default;
    virtual void OnMoveIn() = 0;
    virtual void OnMoveOut() = 0;
    virtual void OnPointDown() = 0;
    virtual void OnPointUp() = 0;
};
