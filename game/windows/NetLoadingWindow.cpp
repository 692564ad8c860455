/*
 * Registers the window as a component; its behaviour is inherited from UIBaseWindow.
 */
#include "game/windows/NetLoadingWindow.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_COMPONENT(NetLoadingWindow);
