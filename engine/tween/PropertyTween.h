#pragma once
// A tween that moves one property of its target (a position, a scale, a colour, an alpha) from the
// value it has when the tween starts to an end value, along the tween's easing curve.

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class PropertyTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PropertyTween(TweenManager* manager, Object& target, Node& targetNode, T end_, float duration,
                  Getter get_, Setter set_)
        : Tween(manager, &target, &targetNode, duration),
          end(end_),
          get(std::move(get_)),
          set(std::move(set_)) {}

protected:
    void Start() override { start = get(); }

    void Goto(float time) override {
        // The end is set as given rather than interpolated, so that it lands exactly there.
        if (time >= duration) {
            set(end);
            return;
        }
        float t = ApplyEase(GetEase(), time / duration);
        if constexpr (std::is_same_v<T, float>)
            set(std::lerp(start, end, t));
        else
            set(T::Lerp(start, end, t));
    }

private:
    T start{};
    T end;
    Getter get;
    Setter set;
};

}  // namespace engine
