#pragma once
// The base of the components that show something of the current language: they refresh on every
// enabling and, while enabled, whenever the language changes.

#include "engine/scene/Component.h"

class LocalizationComponent : public engine::Component {
public:
    virtual void Refresh() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener = 0;
};
