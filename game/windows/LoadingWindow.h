#pragma once
// The first window: a bar that fills for `loadingTime` seconds while the device registers or logs in and
// the bundles get ready; whichever of the three comes last closes it and opens the home window.

#include "engine/coro/Task.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

class LoadingWindow : public UIBaseWindow {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    bool Logined() const { return logined; }
    // The bar is full, the account is in and the bundles are ready: the home window has been opened.
    bool Finished() const { return loaded && logined && isLoadedAssetBundle; }

private:
    void RegistOrLogin();
    engine::Task WaitForAnalysisCallback();
    void LoginSuccess();
    engine::Task LoadingCo();
    engine::Task LoadingAssetBundleCo();
    void Completed();

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progress;
    float loadingTime = 5;
    float curTime = 0;
    bool loaded = false;
    bool logined = false;
    bool isLoadedAssetBundle = false;
};
