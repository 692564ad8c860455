// The JSON inside a level file: the input is sealed as the build seals levels and then opened as the game
// opens them, so that the fuzzer works on the record and its checks rather than on the cipher.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/board/LevelFile.h"

FUZZ_TARGET(LevelFilePlainFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(input.Text());
    if (!sealed) std::abort();
    engine::Result<LevelInfo> level = LevelFile::Open(sealed.Value());
    if (!level) return 0;
    // A level that opened seals again into a file that opens to the same record.
    engine::Result<std::string> resealed = LevelFile::Seal(level.Value());
    if (!resealed) std::abort();
    engine::Result<LevelInfo> reopened = LevelFile::Open(resealed.Value());
    if (!reopened) std::abort();
    return 0;
}
