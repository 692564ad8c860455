// Level files as the package holds them: Base64 text of the AES-ECB cipher of the level's JSON. A refused
// file must give an error that names the level and its path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/board/LevelFile.h"

FUZZ_TARGET(LevelFileSealedFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    const std::string text(input.Text());
    engine::Result<LevelInfo> level =
        LevelFile::Load(7, [&text](const std::string&) -> engine::Result<std::string> { return text; });
    if (!level && level.ErrorMessage().find(LevelFile::Path(7)) == std::string::npos) std::abort();
    return 0;
}
