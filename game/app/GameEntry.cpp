/*
 * Runs the boot work as a coroutine, so Start returns while the sequence still waits for the end
 * of the first frame. Order matters inside it: the build record is read before the install version
 * taken from it. After that the application callbacks take over, saving the player data on pause
 * or quit and starting a second short coroutine on return.
 */
#include "game/app/GameEntry.h"

#include "engine/app/MainLoop.h"
#include "engine/coro/Awaitables.h"
#include "engine/json/JsonRecords.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/data/PlayerData.h"
#include "game/net/NetManager.h"
#include "game/platform/AdHelper.h"
#include "game/platform/PlatformController.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/TextAsset.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(GameEntry);

void GameEntry::Configure(engine::MainLoop& loop_, Dbg::DEBUGLEVEL level) {
    loop = &loop_;
    logLevel = level;
}

void GameEntry::Start() {
    StartCoroutine(StartUp());
}

engine::Task GameEntry::StartUp() {
    co_await engine::WaitForEndOfFrame{};

    auto text = ResourceManager::LoadResource<TextAsset>(BuildInfo::ResourcePath, false, false);
    // A missing asset and a text that does not parse end as the same kind of error, so one branch
    // handles both and start-up goes on either way.
    engine::Result<::BuildInfo> record =
        text ? engine::JsonRecords::ParseRecord<::BuildInfo>(text->Text)
             : engine::Result<::BuildInfo>(engine::Error{"the package has no build record"});
    if (record)
        BuildInfo = record.Value();
    else
        Dbg::LogError("GameEntry: " + record.ErrorMessage() + "; the build record stays empty");

    // Zero means no version is stored yet, so later starts keep the first one. With an empty build
    // record the value written is 0 again, and the next start retries.
    if (PlayerData::InstallVersion.Value() == 0) PlayerData::InstallVersion.SetValue(BuildInfo.InternalGameVersion);

    PlatformController::Init();
    // The height is negated: a notch of 80 passes -80.
    if (const int notch = PlatformController::GetNotchHeight(); notch > 0)
        UIManager::Instance().AdjustOffsetMax(static_cast<float>(-notch));
    if (loop) loop->SetTargetFrameRate(TargetFrameRate);
    Dbg::EnableProfile = false;
    Dbg::DebugLevel = logLevel;
    // The engine tracks one pointer only, so there is no multi-touch to switch off.

    static const auto clickSound = [] { SoundController::Instance().PlaySound(SoundType::Click, false, 1); };
    ButtonExtension::onClickSoundAction = clickSound;

    UIManager::Instance().ShowWindow("LoadingWindow");
    if (SoundController::Instance().IsMusicOn()) SoundController::Instance().PlayMusic();
    RequestUnixTime();
}

void GameEntry::RequestUnixTime() {
    NetManager::Instance().GetUnixTime({});
}

void GameEntry::OnApplicationPause(bool paused) {
    if (paused) {
        PlayerData::Save();
        return;
    }
    StartCoroutine(Resume());
}

engine::Task GameEntry::Resume() {
    co_await engine::WaitForEndOfFrame{};
    AdHelper::OnApplicationResume();
    RequestUnixTime();
}

void GameEntry::OnApplicationQuit() {
    PlayerData::Save();
}
