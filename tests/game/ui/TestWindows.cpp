// Registers the test windows of UIFrameworkFixture.h by their names.
#include "engine/scene/ComponentRegistry.h"
#include "tests/game/ui/UIFrameworkFixture.h"

ENGINE_COMPONENT(NormalWindow);
ENGINE_COMPONENT(PopupWindow);
ENGINE_COMPONENT(TranslucentPopupWindow);
ENGINE_COMPONENT(BlockingPopupWindow);
ENGINE_COMPONENT(MultiWindow);
ENGINE_COMPONENT(RepeatWindow);
ENGINE_COMPONENT(FreezingPopupWindow);
ENGINE_COMPONENT(HidingPopupWindow);
