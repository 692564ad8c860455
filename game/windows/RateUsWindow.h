#pragma once
// The five-star rating request, opened once by the board: a full rating opens the game's store page, any
// other only closes the window.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBaseWindow.h"

class RateUsWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    // n counts from 1.
    void OnClickStar(std::int32_t n);
    void OnClickSubmit();
    void OnClickClose();

    std::int32_t SelectStartCount() const { return selectStartCount; }

protected:
    void Start() override;

private:
    void RefreshStars();

    // From the template: each star button's first child is its filled star.
    std::vector<engine::Ref<engine::Button>> btnStars;
    engine::Ref<engine::Button> btnSubmit, btnClose;
    // Shown once a star has been chosen.
    std::vector<engine::Ref<engine::Node>> selectParts;

    std::int32_t selectStartCount = 0;
};
