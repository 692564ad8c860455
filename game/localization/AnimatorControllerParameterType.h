#pragma once
// The kinds of parameter an animation player may declare; the engine's players declare triggers only.

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
