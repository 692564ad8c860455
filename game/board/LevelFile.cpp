/*
 * Turns a level number into a checked level record, and a record back into sealed text. Load
 * builds the path, fetches the text through the caller's reader and passes it to Open, which
 * decrypts it, parses the JSON and runs Check. The first step that fails ends the chain with an
 * error, to which Load adds the level and its path. Seal goes the other way and makes no checks,
 * as these belong to opening.
 */
#include "game/board/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/json/JsonRecords.h"
#include "game/net/Utils.h"

namespace {

// Stops at the first broken rule. Layer ids are compared with their positions first, so a tile's
// blockId can then be judged as an index into blockInfos.
engine::Result<void> Check(const LevelInfo& level) {
    for (std::size_t i = 0; i < level.blockInfos.size(); ++i) {
        if (level.blockInfos[i].id != static_cast<int>(i))
            return engine::Error{"layer " + std::to_string(i) + " has the id " +
                                 std::to_string(level.blockInfos[i].id) + "; a layer's id is its position"};
    }
    if (level.resultCapacity < 1 || level.resultCapacity > LevelFile::MaxResultCapacity)
        return engine::Error{"resultCapacity is " + std::to_string(level.resultCapacity) +
                             "; the bar holds 1 to " + std::to_string(LevelFile::MaxResultCapacity)};
    for (std::size_t i = 0; i < level.cellInfos.size(); ++i) {
        const Vector2Int key = level.cellInfos[i].key;
        // Both ends are allowed: -16 and 16 pass, 17 is refused.
        if (key.x < -LevelFile::MaxKey || key.x > LevelFile::MaxKey || key.y < -LevelFile::MaxKey ||
            key.y > LevelFile::MaxKey)
            return engine::Error{"tile " + std::to_string(i) + " at (" + std::to_string(key.x) + ", " +
                                 std::to_string(key.y) + ") lies outside the board (keys from " +
                                 std::to_string(-LevelFile::MaxKey) + " to " +
                                 std::to_string(LevelFile::MaxKey) + ")"};
        const int blockId = level.cellInfos[i].blockId;
        // The sign is tested before the cast to an unsigned type. With two layers only 0 and 1
        // pass.
        if (blockId < 0 || static_cast<std::size_t>(blockId) >= level.blockInfos.size())
            return engine::Error{"tile " + std::to_string(i) + " lies on layer " + std::to_string(blockId) +
                                 ", but the level has " + std::to_string(level.blockInfos.size()) +
                                 " layers"};
    }
    if (level.spawnGroups.size() > static_cast<std::size_t>(LevelFile::MaxFaces))
        return engine::Error{std::to_string(level.spawnGroups.size()) +
                             " faces in spawnGroups, but the board has " +
                             std::to_string(LevelFile::MaxFaces)};
    // 64 bits wide, because even two large int entries could overflow an int sum, and the total is
    // tripled below.
    std::int64_t sets = 0;
    for (std::size_t i = 0; i < level.spawnGroups.size(); ++i) {
        // A negative entry could hide behind a larger one: 3 and -1 add up to 2 and would match
        // six tiles.
        if (level.spawnGroups[i] < 0)
            return engine::Error{"spawnGroups entry " + std::to_string(i) + " is negative (" +
                                 std::to_string(level.spawnGroups[i]) + ")"};
        sets += level.spawnGroups[i];
    }
    // Entries 1 and 1 ask for exactly 6 tiles; no entries ask for none.
    if (static_cast<std::int64_t>(level.cellInfos.size()) != 3 * sets)
        return engine::Error{std::to_string(level.cellInfos.size()) +
                             " tiles, but spawnGroups gives faces to " + std::to_string(3 * sets)};
    return {};
}

}  // namespace

std::string LevelFile::Path(int level) {
    // Five digits at least, with the sign in front of them rather than counted among them.
    char digits[16];
    // Widened before taking the absolute value, since that of the smallest int does not fit an
    // int. Level -7 gives "Level/-00007"; ten digits and the end mark still fit the buffer.
    std::snprintf(digits, sizeof digits, "%05lld", std::llabs(static_cast<long long>(level)));
    return std::string("Level/") + (level < 0 ? "-" : "") + digits;
}

engine::Result<LevelInfo> LevelFile::Load(int level, const TextResourceReader& read) {
    const std::string path = Path(level);
    const std::string name = "level " + std::to_string(level) + " (" + path + ")";
    engine::Result<std::string> text = read(path);
    if (!text) return engine::Error{name + ": cannot read the file: " + text.ErrorMessage()};
    engine::Result<LevelInfo> info = Open(text.Value());
    if (!info) return engine::Error{name + ": " + info.ErrorMessage()};
    return info;
}

engine::Result<LevelInfo> LevelFile::Open(std::string_view sealedText) {
    if (sealedText.empty()) return engine::Error{"the file is empty"};
    // The size is tested before any decryption work; exactly MaxFileBytes still passes.
    if (sealedText.size() > MaxFileBytes)
        return engine::Error{"the file holds " + std::to_string(sealedText.size()) +
                             " bytes, more than any level (" + std::to_string(MaxFileBytes) + ")"};
    engine::Result<std::string> json = CoreUtils::Utils::AESDecrypt(sealedText);
    if (!json) return engine::Error{json.ErrorMessage()};
    engine::Result<LevelInfo> info = engine::JsonRecords::ParseRecord<LevelInfo>(json.Value());
    if (!info) return engine::Error{info.ErrorMessage()};
    if (engine::Result<void> checked = Check(info.Value()); !checked)
        return engine::Error{checked.ErrorMessage()};
    return info;
}

engine::Result<std::string> LevelFile::Seal(const LevelInfo& level) {
    return CoreUtils::Utils::AESEncrypt(engine::JsonRecords::ToJsonText(level));
}
