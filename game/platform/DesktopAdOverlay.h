#pragma once
// What the desktop stands in for the phone's ad networks with: a full-screen video with a countdown and a
// close button drawn over the game (and taking every touch meant for it), the banner strip and the
// native-ad rectangle, each labelled as a placeholder.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "game/localization/LocalizationText.h"
#include "game/platform/NativeAdDisplayConfig.h"

class DesktopAdOverlay : public engine::Component {
public:
    enum class VideoKind { Rewarded, Interstitial };

    void Fields(engine::FieldVisitor& v) override;

    // `onWatched` runs once when the countdown reaches its end, `onClosed` when the close button is
    // pressed, with whether the countdown had ended. A video already showing is replaced.
    void ShowVideo(VideoKind kind, double seconds, std::function<void()> onWatched,
                   std::function<void(bool watched)> onClosed);
    bool IsVideoShowing() const;
    // The video showing has run to its end; closing it now pays.
    bool Watched() const { return watched; }
    void ShowBanner();
    // `rect` in screen pixels, as the game sends it.
    void ShowNativeAd(const NativeAdDisplayConfig& rect);
    void HideNativeAd();
    bool IsNativeAdShowing() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowCountdown();
    void Close();

    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::Node> gaVideo;
    engine::Ref<LocalizationText> txtTitle;
    // The coin that tells a rewarded video from an interstitial, which pays nothing.
    engine::Ref<engine::Node> gaRewardIcon;
    engine::Ref<LocalizationText> txtCountdown;
    engine::Ref<LocalizationText> txtCloseHint;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Node> gaBanner;
    engine::Ref<engine::Node> gaNativeAd;

    VideoKind kind = VideoKind::Rewarded;
    double remaining = 0;
    bool watched = false;
    int shownSeconds = -1;
    std::function<void()> onWatched;
    std::function<void(bool)> onClosed;
};
