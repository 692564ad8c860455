#pragma once
// The shop: sells the three props for coins and gives coins for a rewarded video; closed while the prop
// that sent the player here is still at 0, it offers that prop for a video instead.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/PropType.h"
#include "game/ui/UIBaseWindow.h"

class ShopWindow : public UIBaseWindow {
public:
    static constexpr std::int64_t PropPrice = 100;
    static constexpr std::int32_t VideoCoins = 100;

    void Fields(engine::FieldVisitor& v) override;

    ::WindowType WindowType() const override { return ::WindowType::Popup; }

    // The parameter, when given, is the PropType of the prop that ran out; without one the last stays.
    void Show(std::optional<WindowParameter> windowShowParameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;

    void OnClickPurchase(PropType prop);
    void OnClickPurchaseCoin();
    void OnClickClose();

    PropType SourcePropType() const { return propType; }

protected:
    void Start() override;
    void RefreshDisplay() override;

private:
    void OnWatchedCoinVideo();

    // From the template.
    engine::Ref<engine::Button> btnClose, btnPurchaseUndo, btnPurchaseRemind, btnPurchaseRefresh,
        btnPurchaseCoin;
    engine::Ref<engine::Text> txtCoin;

    PropType propType = PropType::Null;
    // A coin video asked for by this showing and not yet paid; a repeated reward of it pays nothing.
    bool isWaitingVideo = false;
};
