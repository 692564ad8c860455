#pragma once
// What a window runs when it hides itself with its hide action: the caller's continuation of a show.

#include <functional>

#include "game/ui/WindowParameter.h"

using WindowHideAction = std::function<void(const WindowParameter& windowHideParameter)>;
