#pragma once
// What a toggle subject tells its observers: first the toggle's state when they are bound to it, then
// every change of it.

class ToggleSubject;

class IToggleObserver {
public:
    virtual ~IToggleObserver() = default;
    virtual void InitSubject(ToggleSubject& subject) = 0;
    virtual void OnValueChanged(bool isOn) = 0;
};
