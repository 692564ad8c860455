/*
 * Plays placeholder ads over the game and reports a video's outcome through two callbacks.
 * ShowVideo resets the state and stores the callbacks, Update counts down on unscaled time and
 * calls onWatched at the end, and Close, wired to the button in Awake, hides the video and calls
 * onClosed. Whether a video is showing is read from its node being active, not from a separate
 * flag. The banner and the native ad are switched independently of that cycle.
 */
#include "game/platform/DesktopAdOverlay.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(DesktopAdOverlay);

namespace {
constexpr const char* RewardedTitleKey = "激励视频广告占位";
constexpr const char* InterstitialTitleKey = "插屏广告占位";
constexpr const char* RewardedCountdownKey = "激励视频倒计时";
constexpr const char* InterstitialCountdownKey = "插屏广告倒计时";
constexpr const char* RewardedDoneKey = "激励视频已看完";
constexpr const char* InterstitialDoneKey = "插屏广告已看完";
constexpr const char* EarlyCloseHintKey = "提前关闭没有奖励的提示";
}  // namespace

void DesktopAdOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("canvasScaler", canvasScaler);
    v.Field("gaVideo", gaVideo);
    v.Field("txtTitle", txtTitle);
    v.Field("gaRewardIcon", gaRewardIcon);
    v.Field("txtCountdown", txtCountdown);
    v.Field("txtCloseHint", txtCloseHint);
    v.Field("btnClose", btnClose);
    v.Field("gaBanner", gaBanner);
    v.Field("gaNativeAd", gaNativeAd);
}

void DesktopAdOverlay::Awake() {
    if (btnClose) btnClose->onClick.AddListener([this] { Close(); });
}

void DesktopAdOverlay::ShowVideo(VideoKind kind_, double seconds, std::function<void()> onWatched_,
                                 std::function<void(bool watched)> onClosed_) {
    kind = kind_;
    remaining = seconds;
    watched = false;
    // No countdown from a non-negative duration equals -1, so the first ShowCountdown does not
    // mistake the previous video's number for its own.
    shownSeconds = -1;
    onWatched = std::move(onWatched_);
    onClosed = std::move(onClosed_);
    if (gaVideo) {
        gaVideo->SetActive(true);
        // The video covers the banner and any native ad, as a phone's ad screen does.
        gaVideo->SetAsLastSibling();
    }
    if (txtTitle) txtTitle->SetKey(kind == VideoKind::Rewarded ? RewardedTitleKey : InterstitialTitleKey);
    if (gaRewardIcon) gaRewardIcon->SetActive(kind == VideoKind::Rewarded);
    if (txtCloseHint) txtCloseHint->GetNode()->SetActive(kind == VideoKind::Rewarded);
    ShowCountdown();
}

bool DesktopAdOverlay::IsVideoShowing() const {
    return gaVideo && gaVideo->ActiveSelf();
}

void DesktopAdOverlay::Update() {
    // After the end the video stays up, waiting for the close button; the watched test keeps
    // onWatched from running again each frame.
    if (!IsVideoShowing() || watched) return;
    remaining -= engine::Time::UnscaledDeltaTime();
    if (remaining <= 0) {
        watched = true;
        if (txtCloseHint) txtCloseHint->GetNode()->SetActive(false);
        if (txtCountdown)
            txtCountdown->SetKey(kind == VideoKind::Rewarded ? RewardedDoneKey : InterstitialDoneKey);
        if (onWatched) onWatched();
        return;
    }
    ShowCountdown();
}

void DesktopAdOverlay::ShowCountdown() {
    // Rounds up, so 4.2 s left shows 5 and 0.3 s shows 1; the text is set again only when the
    // whole second changes.
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (seconds == shownSeconds || !txtCountdown) return;
    shownSeconds = seconds;
    txtCountdown->InsertText(std::to_string(seconds));
    txtCountdown->Key(kind == VideoKind::Rewarded ? RewardedCountdownKey : InterstitialCountdownKey);
}

void DesktopAdOverlay::Close() {
    if (!IsVideoShowing()) return;
    // Hidden before the callback runs, so that the callback finds no video showing and a video it
    // starts is not switched off again.
    gaVideo->SetActive(false);
    // Taken first: the callback may show the next video at once.
    std::function<void(bool)> closed = std::move(onClosed);
    onClosed = nullptr;
    onWatched = nullptr;
    if (closed) closed(watched);
}

void DesktopAdOverlay::ShowBanner() {
    if (gaBanner) gaBanner->SetActive(true);
}

void DesktopAdOverlay::ShowNativeAd(const NativeAdDisplayConfig& rect) {
    if (!gaNativeAd) return;
    // Screen pixels from the centre, y up, are canvas units times the canvas's scale, which is worked out
    // here rather than read from the canvas: an overlay made this frame has not been laid out yet.
    const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height())};
    const float scale = canvasScaler ? canvasScaler->ScaleFactor(screen) : 1.0f;
    // Falls back to 1 so that the divisions stay defined. With a scale of 2, a rectangle of 600 by
    // 400 at (100, -300) becomes 300 by 200 units at (50, -150).
    const float pixelsPerUnit = scale > 0 ? scale : 1.0f;
    gaNativeAd->SetAnchoredPosition(
        {static_cast<float>(rect.x) / pixelsPerUnit, static_cast<float>(rect.y) / pixelsPerUnit});
    gaNativeAd->SetSizeDelta(
        {static_cast<float>(rect.width) / pixelsPerUnit, static_cast<float>(rect.height) / pixelsPerUnit});
    gaNativeAd->SetActive(true);
}

void DesktopAdOverlay::HideNativeAd() {
    if (gaNativeAd) gaNativeAd->SetActive(false);
}

bool DesktopAdOverlay::IsNativeAdShowing() const {
    return gaNativeAd && gaNativeAd->ActiveSelf();
}
