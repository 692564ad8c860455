#pragma once
// The display texts of times, money, prices and percentages, text widths, the shared list shuffle and
// sort, day and month counters, and small helpers for scene nodes, animation players and rectangles.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Result.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/DateTime.h"
#include "game/localization/AnimatorControllerParameterType.h"

class Extensions {
public:
    Extensions() = delete;

    // Time texts. Seconds given as a float are truncated toward zero first. A countdown that has run past
    // its end (a negative time), or a NaN, reads as zero.

    // Minutes within the hour and seconds, both two digits: 3725 s gives "02:05".
    static std::string ToShortTimeString(float num);
    static std::string SecondsToShortTimeString(std::int64_t num);
    // Hours (unpadded), minutes and seconds: 3725 s gives "1:02:05".
    static std::string ToTimeString(float num);
    // As ToTimeString, with the separator on both sides of each colon: "1 : 02 : 05" for " ".
    static std::string SecondsToTimeString(std::int64_t num, std::string_view separator);
    // The milliseconds are truncated to whole seconds.
    static std::string MillisecondToTimeString(std::int64_t num, std::string_view separator);
    // "2024年3月5日" for a date-time text that DateTime::Parse reads; its error otherwise.
    static engine::Result<std::string> ToJapanTime(std::string_view str);

    // Money texts of US-dollar cents. A negative amount keeps its sign in front of everything, so -1234
    // gives "-$12.34".

    // Dollars with two decimals, "$" in front with the flag: 1234 gives "$12.34" or "12.34".
    static std::string ToCashString(int cash, bool includeUint);
    static std::string ToEnglishDiamond(int cash, bool includeUint);
    // Won, cents × 10 for a positive amount: 5 gives "50원" or "50".
    static std::string ToKoreanDiamond(int cash, bool includeUint);
    // Roubles, cents × 0.7 in single precision truncated, for a positive amount: 10 gives "₽7" or "7".
    static std::string ToRussianDiamond(int cash, bool includeUint);
    // Yen, one per cent: 250 gives "250円" or "250".
    static std::string ToJapaneseDiamond(int cash, bool includeUint);

    // "c   " (c and three blanks) and the price.
    static std::string ToCoinPrice(std::int64_t price);
    // Up to 1000 the number itself; above, thousands, millions or billions with one truncated decimal and
    // "k", "m" or "g": 1999 gives "1.9k", 1000000 gives "1000.0k", 1000001 gives "1.0m".
    static std::string ToPriceString(std::int64_t num);
    // Hundredths of a percent: 1234 gives "12.34%".
    static std::string ToPercentageW(int num);
    // A fraction rounded to the nearest hundredth of a percent: 0.5 gives "50.00%".
    static std::string ToPercentage(float num);

    // Text widths, counted in characters of the UTF-8 text.

    // 1 for each ASCII character and 3 for any other.
    static int LengthASCIIEncoding(std::string_view str);
    // The longest prefix whose width is at most `len`, counting 2 for a character above U+00FF and 1
    // for any other; a text of at most `len` bytes comes back whole.
    static std::string SubASCIIEncodingString(std::string_view str, int len);
    // The pieces between the separators, empty ones dropped.
    static std::vector<std::string> SplitChar(std::string_view str, char32_t c);

    // Shuffles from the end (Fisher–Yates). The same seed gives the same order within one build; without
    // one, the generator is seeded from the clock.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list, std::optional<int> seed = std::nullopt) {
        auto count = static_cast<std::size_t>(std::ranges::distance(list));
        if (count < 2) return;
        std::mt19937 random = seed ? std::mt19937(static_cast<std::uint32_t>(*seed)) : ClockSeededRandom();
        auto first = std::ranges::begin(list);
        for (std::size_t n = count; n >= 2; --n) {
            std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
            std::ranges::iter_swap(first + k, first + (n - 1));
        }
    }

    // Largest first, by the elements' own order.
    template <std::ranges::random_access_range List>
    static void SortDescend(List& list) {
        std::ranges::sort(list, std::ranges::greater{});
    }

    // Whole days since 1 January 1970 00:00, truncated toward zero.
    static int DaySince1970(const DateTime& dateTime);
    // January 1970 is 1, and each later month adds one.
    static int MonthSince1970(const DateTime& dateTime);
    static float GetAngleBelow180(float angle);
    // `number` moved by a uniform draw from -delta to +delta, both ends included.
    static float Delta(float number, float delta);
    static float DeltaPercent(float number, float percent);

    // Node helpers. World coordinates are the scene's; local ones are relative to the parent.

    static void SetX(engine::Node& node, float value);
    static void SetY(engine::Node& node, float value);
    static void SetZ(engine::Node& node, float value);
    // World x and y from the target; z stays.
    static void SetPosition2D(engine::Node& node, engine::Vector2 target);
    static void SetLocalX(engine::Node& node, float value);
    static void SetLocalY(engine::Node& node, float value);
    static void SetLocalZ(engine::Node& node, float value);
    static void MoveLocalX(engine::Node& node, float delta);
    static void MoveLocalY(engine::Node& node, float delta);
    static void MoveLocalZ(engine::Node& node, float delta);
    static void MoveLocalXYZ(engine::Node& node, float deltaX, float deltaY, float deltaZ);
    static void SetLocalScaleX(engine::Node& node, float value);
    static void SetLocalScaleY(engine::Node& node, float value);
    static void SetLocalScaleZ(engine::Node& node, float value);
    // In degrees.
    static void SetLocalEulerAngleX(engine::Node& node, float value);
    static void SetLocalEulerAngleY(engine::Node& node, float value);
    static void SetLocalEulerAngleZ(engine::Node& node, float value);
    // Turns the node in the plane so that its world rotation about z is the direction to the target plus
    // `angle` minus 90 degrees: with `angle` 0 the node's up axis points at the target. Tilts stay.
    static void LookAt2D(engine::Node& node, engine::Vector2 target, float angle);
    static void LookAt2D(engine::Node& node, const engine::Node& target, float angle);
    // Moves `child` last under `parent` (a null parent makes it a scene root). Without `normalize` its
    // world placement stays; with it, its anchored position, z and rotation become zero and its scale one.
    static void ResetParent(engine::Node& child, engine::Node* parent, bool normalize);

    // The direct child (or child path) of that name if there is one; else the first node of that name in
    // a depth-first walk of the descendants in sibling order; null when there is none.
    static engine::Node* FindChildRecursive(const engine::Node& parent, std::string_view childName);
    // The component of kind T on the child FindChildRecursive finds; null without child or component.
    template <class T>
    static T* FindComponentRecursive(const engine::Node& parent, std::string_view childName) {
        engine::Node* child = FindChildRecursive(parent, childName);
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetComponentInChildren(const engine::Node& parent, std::string_view childName) {
        return FindComponentRecursive<T>(parent, childName);
    }
    // Replaces every component of kind T on the child FindChildRecursive finds with one new one. In a
    // scene the old ones go at the end of the frame, like every destroyed component.
    template <class T>
    static T* AddSingleComponentToChild(const engine::Node& parent, std::string_view childName) {
        engine::Node* child = FindChildRecursive(parent, childName);
        if (!child) return nullptr;
        std::vector<T*> old;
        for (const auto& component : child->Components())
            if (auto* match = dynamic_cast<T*>(component.get())) old.push_back(match);
        for (T* component : old) engine::Destroy(component);
        return child->AddComponent<T>();
    }

    // Animation-player helpers. Lengths are in seconds; all of them are 0 without a controller.

    static bool HasParameter(const engine::Animator& animator, std::string_view parameterName,
                             AnimatorControllerParameterType parameterType);
    // The first clip of that name in the player's controller; 0 when there is none.
    static float GetAnimationClipLength(const engine::Animator& animator, std::string_view clipName);
    // The current state at its speed.
    static float GetCurAnimationClipLength(const engine::Animator& animator);
    // The player switches states at once, so the next state is where the current one goes on by itself
    // (its first transition at an exit time); 0 when it stays.
    static float GetNextAnimatorClipInfo(const engine::Animator& animator);

    // Rectangle helpers.

    // The node's rectangle in world units: its size times the product of its own and its ancestors'
    // scales, placed so that the pivot is at the world position.
    static engine::Rect WorldRect(const engine::Node& node);
    // Rectangles that only touch along an edge do not overlap. A rectangle of negative size overlaps
    // nothing unless `allowInverse` turns it the right way first.
    static bool Overlaps(const engine::Rect& a, const engine::Rect& b, bool allowInverse = false);
    static bool Overlaps(const engine::Node& a, const engine::Node& b, bool allowInverse = false);

private:
    static std::mt19937 ClockSeededRandom();
};
