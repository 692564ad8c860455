#pragma once
// The demo's full-screen window of the normal layer: a title, the prop icons and two buttons.

#include "game/ui/UIBaseWindow.h"

class DemoWindow : public UIBaseWindow {};
