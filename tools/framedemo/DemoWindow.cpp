/*
 * Registers DemoWindow, which adds nothing to UIBaseWindow, as a component.
 */
#include "tools/framedemo/DemoWindow.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_COMPONENT(DemoWindow);
