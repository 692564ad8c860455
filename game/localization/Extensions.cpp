/*
 * Turns times, amounts and fractions into display text, and adjusts or measures scene nodes,
 * animation clips and rectangles. The text functions reduce their input to whole seconds or
 * hundredths and hand it to a few formatters in the unnamed namespace. The node setters read a
 * whole vector, replace one part and write it back. Between calls only the random helpers keep
 * state: one generator behind Delta and a call counter for shuffle seeds.
 */
#include "game/localization/Extensions.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatorController.h"
#include "engine/text/Utf8.h"

namespace {

constexpr float degreesPerRadian = 57.29578f;

// Pads to two digits; callers pass 0 to 99, since a minus sign would count as a digit.
std::string D2(std::int64_t value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

// Float-to-integer conversion of NaN or of values beyond the integer's range is undefined, so those
// are settled here.
std::int64_t WholeSeconds(float num) {
    // The negated test also catches NaN, for which num > 0 is false.
    if (!(num > 0)) return 0;
    // As a float the largest 64-bit integer rounds up to 2^63, which no longer fits, so equality
    // must be caught too.
    if (num >= static_cast<float>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(num);
}

std::string ShortTime(std::int64_t seconds) {
    // Clamped before dividing, because / and % keep the sign and would put a minus into the parts.
    seconds = std::max<std::int64_t>(seconds, 0);
    // Whole hours drop out: 7384 s is 123 minutes and 4 seconds, and 123 % 60 leaves 3, so
    // "03:04".
    return D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
}

std::string LongTime(std::int64_t seconds, std::string_view separator) {
    seconds = std::max<std::int64_t>(seconds, 0);
    std::string colon = std::string(separator) + ":" + std::string(separator);
    // Hours have no upper limit and no padding: 7384 s gives 2, 3 and 4, so "2:03:04" with plain
    // colons.
    return std::to_string(seconds / 3600) + colon + D2(seconds / 60 % 60) + colon + D2(seconds % 60);
}

// "12.34" for 1234 hundredths, the sign in front; the magnitude is taken in 64 bits so that the most
// negative int has one.
std::string Hundredths(std::int64_t value, std::string_view unit) {
    // Kept apart from the digits because integer division would lose it: -5 / 100 is 0, yet the
    // text must read "-0.05".
    std::string sign = value < 0 ? "-" : "";
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return sign + std::string(unit) + std::to_string(magnitude / 100) + "." +
           D2(static_cast<std::int64_t>(magnitude % 100));
}

// The unit must be a multiple of ten, so that unit / 10 is the weight of the first decimal. That
// decimal is cut, not rounded: 2,390,000 in millions gives 2 and 390,000 / 100,000 = 3, so "2.3m".
std::string Compact(std::int64_t num, std::int64_t unit, const char* suffix) {
    return std::to_string(num / unit) + "." + std::to_string(num % unit / (unit / 10)) + suffix;
}

bool IsAscii(char32_t c) {
    return c < 0x80;
}

// Seeded once on first use; later calls carry on the same sequence.
std::mt19937& SharedRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// Leaves out the node's own angle and gives 0 for a root. The plain sum is the parent's world
// rotation as long as the ancestors turn about z alone.
float ParentWorldRotationZ(const engine::Node& node) {
    float angle = 0;
    for (const engine::Node* p = node.Parent(); p; p = p->Parent()) angle += p->LocalEulerAngles().z;
    return angle;
}

// Finishes one child's whole subtree before trying the next sibling, so a deep match under the
// first child wins over a later direct child.
engine::Node* FindInDescendants(const engine::Node& node, std::string_view childName) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        engine::Node* child = node.GetChild(i);
        if (child->Name() == childName) return child;
        if (engine::Node* found = FindInDescendants(*child, childName)) return found;
    }
    return nullptr;
}

// Describes the same area with positive sides. The corner must move before the sign flips: x 10
// with width -4 becomes x 6 with width 4.
engine::Rect Upright(engine::Rect r) {
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace

std::string Extensions::ToShortTimeString(float num) {
    return ShortTime(WholeSeconds(num));
}

std::string Extensions::SecondsToShortTimeString(std::int64_t num) {
    return ShortTime(num);
}

std::string Extensions::ToTimeString(float num) {
    return LongTime(WholeSeconds(num), "");
}

std::string Extensions::SecondsToTimeString(std::int64_t num, std::string_view separator) {
    return LongTime(num, separator);
}

std::string Extensions::MillisecondToTimeString(std::int64_t num, std::string_view separator) {
    return LongTime(num / 1000, separator);
}

engine::Result<std::string> Extensions::ToJapanTime(std::string_view str) {
    auto parsed = DateTime::Parse(str);
    if (!parsed) return engine::Error{"ToJapanTime: " + parsed.ErrorMessage()};
    const DateTime& time = parsed.Value();
    return std::to_string(time.Year()) + "年" + std::to_string(time.Month()) + "月" +
           std::to_string(time.Day()) + "日";
}

std::string Extensions::ToCashString(int cash, bool includeUint) {
    return Hundredths(cash, includeUint ? "$" : "");
}

std::string Extensions::ToEnglishDiamond(int cash, bool includeUint) {
    return ToCashString(cash, includeUint);
}

std::string Extensions::ToKoreanDiamond(int cash, bool includeUint) {
    // Widened before multiplying, since ten times a large int may not fit in an int. Zero and
    // negative amounts stay unscaled.
    std::int64_t won = cash > 0 ? std::int64_t{cash} * 10 : cash;
    return std::to_string(won) + (includeUint ? "원" : "");
}

std::string Extensions::ToRussianDiamond(int cash, bool includeUint) {
    // The rounding of the float product matters: 10 * 0.7f rounds to exactly 7, while the
    // unrounded product lies just below 7 and would be cut to 6.
    std::int64_t roubles = cash > 0 ? static_cast<std::int64_t>(static_cast<float>(cash) * 0.7f) : cash;
    return (includeUint ? "₽" : "") + std::to_string(roubles);
}

std::string Extensions::ToJapaneseDiamond(int cash, bool includeUint) {
    return std::to_string(cash) + (includeUint ? "円" : "");
}

std::string Extensions::ToCoinPrice(std::int64_t price) {
    return "c   " + std::to_string(price);
}

std::string Extensions::ToPriceString(std::int64_t num) {
    // Negative numbers of whatever size also leave here, unabbreviated: -5000 gives "-5000".
    if (num < 1001) return std::to_string(num);
    if (num <= 1'000'000) return Compact(num, 1'000, "k");
    if (num <= 1'000'000'000) return Compact(num, 1'000'000, "m");
    return Compact(num, 1'000'000'000, "g");
}

std::string Extensions::ToPercentageW(int num) {
    return Hundredths(num, "") + "%";
}

std::string Extensions::ToPercentage(float num) {
    // A factor of 10,000 turns a fraction into hundredths of a percent: 0.256 becomes 2560, then
    // "25.60%". Halves round away from zero.
    double hundredths = std::round(static_cast<double>(num) * 10000.0);
    // Must come before the clamp, whose comparisons are false for NaN and would let it through to
    // the integer cast.
    if (std::isnan(hundredths)) hundredths = 0;
    // Beyond ±9e18 hundredths no display is meaningful; the bound keeps the conversion defined.
    hundredths = std::clamp(hundredths, -9e18, 9e18);
    return Hundredths(static_cast<std::int64_t>(hundredths), "") + "%";
}

int Extensions::LengthASCIIEncoding(std::string_view str) {
    int width = 0;
    // Counts decoded characters, not bytes: "aé" is 1 + 3 = 4, although it takes three bytes.
    for (char32_t c : engine::Utf8::Decode(str)) width += IsAscii(c) ? 1 : 3;
    return width;
}

std::string Extensions::SubASCIIEncodingString(std::string_view str, int len) {
    // A byte count is enough here, because a character counted as 2 takes at least two bytes in
    // UTF-8. The sign is tested first, since a negative len would turn into a huge unsigned
    // number; it ends in an empty prefix instead.
    if (len >= 0 && str.size() <= static_cast<std::size_t>(len)) return std::string(str);
    std::string prefix;
    int width = 0;
    for (char32_t c : engine::Utf8::Decode(str)) {
        int next = width + (c > 0xFF ? 2 : 1);
        // Tested before appending, so a wide character that would cross the limit is left out
        // whole and ends the prefix: "a語b" with len 2 gives "a".
        if (next > len) break;
        width = next;
        engine::Utf8::Append(prefix, c);
        if (width == len) break;
    }
    return prefix;
}

std::vector<std::string> Extensions::SplitChar(std::string_view str, char32_t c) {
    // Encoded as UTF-8 so that a byte search finds it and its full byte length can be skipped.
    std::string separator;
    engine::Utf8::Append(separator, c);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= str.size()) {
        std::size_t end = str.find(separator, start);
        // The last piece runs to the end of the text; start then moves past the size, which ends
        // the loop. ",a,,b" split at a comma gives "a" and "b".
        if (end == std::string_view::npos) end = str.size();
        if (end > start) pieces.emplace_back(str.substr(start, end - start));
        start = end + separator.size();
    }
    return pieces;
}

int Extensions::DaySince1970(const DateTime& dateTime) {
    // 86,400 seconds of 10,000,000 ticks, so the difference below has to be counted in ticks of
    // 100 nanoseconds.
    constexpr std::int64_t ticksPerDay = 86'400LL * 10'000'000LL;
    return static_cast<int>((dateTime - DateTime(1970, 1, 1)).count() / ticksPerDay);
}

int Extensions::MonthSince1970(const DateTime& dateTime) {
    // 23640 is 1970 × 12. March 2024 gives 24288 + 3 - 23640 = 651.
    return dateTime.Year() * 12 + dateTime.Month() - 23640;
}

// Takes off one turn at most, so angles from 0 to 360 end up above -180 and up to 180: 270 gives
// -90, and 180 stays.
float Extensions::GetAngleBelow180(float angle) {
    return angle > 180 ? angle - 360 : angle;
}

float Extensions::Delta(float number, float delta) {
    // A draw over 0..2^24, both ends included, so that exactly -delta and +delta can come out.
    constexpr std::uint32_t steps = 1u << 24;
    // A float holds whole numbers up to 2^24 exactly, so t covers 0 to 1 in even steps.
    float t =
        static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, steps)(SharedRandom())) / steps;
    // t of 0, 0.5 and 1 gives number - delta, number and number + delta.
    return number + delta * (2 * t - 1);
}

// The percent is a fraction of the number: 50 with 0.1 lands between 45 and 55.
float Extensions::DeltaPercent(float number, float percent) {
    return Delta(number, number * percent);
}

void Extensions::SetX(engine::Node& node, float value) {
    engine::Vector3 p = node.Position();
    node.SetPosition({value, p.y, p.z});
}

void Extensions::SetY(engine::Node& node, float value) {
    engine::Vector3 p = node.Position();
    node.SetPosition({p.x, value, p.z});
}

void Extensions::SetZ(engine::Node& node, float value) {
    engine::Vector3 p = node.Position();
    node.SetPosition({p.x, p.y, value});
}

void Extensions::SetPosition2D(engine::Node& node, engine::Vector2 target) {
    node.SetPosition({target.x, target.y, node.Position().z});
}

void Extensions::SetLocalX(engine::Node& node, float value) {
    engine::Vector3 p = node.LocalPosition();
    node.SetLocalPosition({value, p.y, p.z});
}

void Extensions::SetLocalY(engine::Node& node, float value) {
    engine::Vector3 p = node.LocalPosition();
    node.SetLocalPosition({p.x, value, p.z});
}

void Extensions::SetLocalZ(engine::Node& node, float value) {
    engine::Vector3 p = node.LocalPosition();
    node.SetLocalPosition({p.x, p.y, value});
}

void Extensions::MoveLocalX(engine::Node& node, float delta) {
    MoveLocalXYZ(node, delta, 0, 0);
}

void Extensions::MoveLocalY(engine::Node& node, float delta) {
    MoveLocalXYZ(node, 0, delta, 0);
}

void Extensions::MoveLocalZ(engine::Node& node, float delta) {
    MoveLocalXYZ(node, 0, 0, delta);
}

void Extensions::MoveLocalXYZ(engine::Node& node, float deltaX, float deltaY, float deltaZ) {
    node.SetLocalPosition(node.LocalPosition() + engine::Vector3{deltaX, deltaY, deltaZ});
}

void Extensions::SetLocalScaleX(engine::Node& node, float value) {
    engine::Vector3 s = node.LocalScale();
    node.SetLocalScale({value, s.y, s.z});
}

void Extensions::SetLocalScaleY(engine::Node& node, float value) {
    engine::Vector3 s = node.LocalScale();
    node.SetLocalScale({s.x, value, s.z});
}

void Extensions::SetLocalScaleZ(engine::Node& node, float value) {
    engine::Vector3 s = node.LocalScale();
    node.SetLocalScale({s.x, s.y, value});
}

void Extensions::SetLocalEulerAngleX(engine::Node& node, float value) {
    engine::Vector3 e = node.LocalEulerAngles();
    node.SetLocalEulerAngles({value, e.y, e.z});
}

void Extensions::SetLocalEulerAngleY(engine::Node& node, float value) {
    engine::Vector3 e = node.LocalEulerAngles();
    node.SetLocalEulerAngles({e.x, value, e.z});
}

void Extensions::SetLocalEulerAngleZ(engine::Node& node, float value) {
    engine::Vector3 e = node.LocalEulerAngles();
    node.SetLocalEulerAngles({e.x, e.y, value});
}

void Extensions::LookAt2D(engine::Node& node, engine::Vector2 target, float angle) {
    engine::Vector2 d = target - node.Position().XY();
    // atan2 measures from the x axis, and the 90 degrees taken off make it count from the y axis:
    // a target straight to the right gives 0 - 90 = -90. A target at the node's own position
    // counts as lying to the right, as atan2(0, 0) is 0.
    float world = std::atan2(d.y, d.x) * degreesPerRadian + angle - 90;
    // The local angle is relative to the parent, so the ancestors' turn comes off: a world angle
    // of 30 under a parent at 50 is stored as -20.
    SetLocalEulerAngleZ(node, world - ParentWorldRotationZ(node));
}

void Extensions::LookAt2D(engine::Node& node, const engine::Node& target, float angle) {
    LookAt2D(node, target.Position().XY(), angle);
}

void Extensions::ResetParent(engine::Node& child, engine::Node* parent, bool normalize) {
    // World placement is kept only without normalize; otherwise the resets below replace it.
    child.SetParent(parent, !normalize);
    // A refused move (logged by the node) leaves the child's placement alone.
    if (!normalize || child.Parent() != parent) return;
    child.SetAnchoredPosition(engine::Vector2::Zero());
    // The anchored position holds just x and y, so z is cleared separately.
    SetLocalZ(child, 0);
    child.SetLocalScale(engine::Vector3::One());
    child.SetLocalEulerAngles(engine::Vector3::Zero());
}

engine::Node* Extensions::FindChildRecursive(const engine::Node& parent, std::string_view childName) {
    // In the walk an empty name would match the first unnamed descendant.
    if (childName.empty()) return nullptr;
    engine::Node* direct = parent.Find(childName);
    // Taken before the walk, which could otherwise return a deeper node under an earlier sibling.
    // The parent itself does not count as its own child.
    if (direct && direct != &parent) return direct;
    return FindInDescendants(parent, childName);
}

bool Extensions::HasParameter(const engine::Animator& animator, std::string_view parameterName,
                              AnimatorControllerParameterType parameterType) {
    // Other kinds give false even when a trigger of that name exists.
    return parameterType == AnimatorControllerParameterType::Trigger && animator.HasParameter(parameterName);
}

float Extensions::GetAnimationClipLength(const engine::Animator& animator, std::string_view clipName) {
    const engine::AnimatorController* controller = animator.Controller();
    if (!controller) return 0;
    for (int i = 0; i < static_cast<int>(controller->Clips().size()); ++i)
        if (controller->ClipName(i) == clipName) return controller->Clips()[i].Length();
    return 0;
}

float Extensions::GetCurAnimationClipLength(const engine::Animator& animator) {
    return animator.GetCurrentStateLength(0);
}

float Extensions::GetNextAnimatorClipInfo(const engine::Animator& animator) {
    const engine::AnimatorController* controller = animator.Controller();
    if (!controller) return 0;
    int state = controller->FindState(animator.CurrentStateName());
    if (state < 0) return 0;
    // Considers only transitions that leave the current state without a trigger; the first in list
    // order decides.
    for (const engine::AnimatorTransition& t : controller->Transitions())
        if (t.from == state && t.trigger == engine::AnimatorTransition::NoTrigger)
            return controller->StateLength(t.to);
    return 0;
}

engine::Rect Extensions::WorldRect(const engine::Node& node) {
    engine::Vector2 scale = node.LocalScale().XY();
    // Scales multiply per axis up to the root. Rotation plays no part, so the result is
    // axis-aligned, and a negative scale yields a negative side, which allowInverse can turn
    // upright in Overlaps.
    for (const engine::Node* p = node.Parent(); p; p = p->Parent()) scale = scale.Scale(p->LocalScale().XY());
    engine::Vector2 size = node.GetRect().Size().Scale(scale);
    engine::Vector2 position = node.Position().XY();
    engine::Vector2 pivot = node.Pivot();
    // A 100 × 40 node at (10, 0) with scale 2 and pivot 0.5 gives x = 10 - 100 = -90, y = -40,
    // width 200 and height 80.
    return {position.x - size.x * pivot.x, position.y - size.y * pivot.y, size.x, size.y};
}

bool Extensions::Overlaps(const engine::Rect& a, const engine::Rect& b, bool allowInverse) {
    engine::Rect r = allowInverse ? Upright(a) : a;
    engine::Rect s = allowInverse ? Upright(b) : b;
    // Strict comparisons on both axes: spans 0 to 10 and 10 to 20 fail at 10 > 10.
    return s.x + s.width > r.x && s.x < r.x + r.width && s.y + s.height > r.y && s.y < r.y + r.height;
}

bool Extensions::Overlaps(const engine::Node& a, const engine::Node& b, bool allowInverse) {
    return Overlaps(WorldRect(a), WorldRect(b), allowInverse);
}

std::mt19937 Extensions::ClockSeededRandom() {
    // The call count joins the clock so that two shuffles within one clock tick still differ.
    static std::atomic<std::uint32_t> calls{0};
    auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // seed_seq keeps 32 bits of each value, so the tick count goes in as two halves. The atomic
    // increment gives concurrent callers different counts.
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32), calls++};
    return std::mt19937(seed);
}
