// The build settings file, written to the package folder and read by GameSettings as at start; a refused
// file must give an error naming it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/app/GameSettings.h"

FUZZ_TARGET(SettingsFuzz) {
    const FuzzPackage& package = FuzzPackage::Instance();
    const FuzzInput input(data, size);
    package.Write("settings.json", input.Text());
    const std::filesystem::path file = package.Folder() / "settings.json";
    engine::Result<GameSettings> settings = GameSettings::Load(file);
    if (!settings && settings.ErrorMessage().find(file.string()) == std::string::npos) std::abort();
    return 0;
}
