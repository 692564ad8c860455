#pragma once
// Shows short toast texts that vanish on their own, each a copy of the tip template laid out where it is.

#include <string>

#include "engine/core/Ref.h"
#include "game/resources/SingletonComponent.h"
#include "game/ui/Tips.h"

class UITipsManager : public SingletonComponent<UITipsManager> {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Null without a tip template (logged).
    Tips* Show(const std::string& str);

private:
    engine::Ref<Tips> tipTemplate;
};
