#pragma once
// Shows its node only to one kind of player: organic players, or those in the cash economy.

#include "engine/scene/Component.h"

class OrganicVisible : public engine::Component {
public:
    // Active exactly when the player's being organic equals `visible`.
    void RefreshDisplay();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    bool visible = false;
};
