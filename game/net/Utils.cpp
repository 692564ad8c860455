#include "game/net/Utils.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <unordered_map>

#include "engine/crypto/AesEcb.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Bytes.h"
#include "game/debug/Dbg.h"

namespace CoreUtils {

namespace {

using Milliseconds = std::chrono::milliseconds;
constexpr std::int64_t MillisecondsPerDay = 24LL * 60 * 60 * 1000;

// The generator behind Random, RandomOne, RandomBool and GetRandomNum, which GetRandomNum may reseed.
// Like the rest of the game's state it is used from the main thread only.
std::mt19937& SharedGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

engine::Result<void> CheckKey() {
    if (Utils::AESKey.size() != engine::AesEcb::KeySize)
        return engine::Error{"the resource key must be 16 characters, but it has " +
                             std::to_string(Utils::AESKey.size()) + " bytes"};
    return {};
}

// The clock's reading on the local calendar, counted from 1970-01-01 00:00 local time.
std::int64_t LocalMilliseconds(std::chrono::system_clock::time_point now) {
    const auto utc = std::chrono::floor<Milliseconds>(now).time_since_epoch().count();
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now));
    std::tm local{};
    // Out of the C library's range there is no local offset to add; the UTC reading is the nearest answer.
    const std::int64_t offsetSeconds = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    return utc + offsetSeconds * 1000;
}

}  // namespace

engine::Result<std::string> Utils::AESEncrypt(std::string_view str) {
    if (str.empty()) return std::string();
    if (engine::Result<void> key = CheckKey(); !key) return engine::Error{key.ErrorMessage()};
    engine::Result<engine::Bytes> sealed =
        engine::AesEcb::Encrypt(engine::AsBytes(AESKey), engine::AsBytes(str));
    if (!sealed) return engine::Error{sealed.ErrorMessage()};
    return engine::Base64::Encode(sealed.Value());
}

engine::Result<std::string> Utils::AESDecrypt(std::string_view str) {
    if (str.empty()) return std::string();
    if (engine::Result<void> key = CheckKey(); !key) return engine::Error{key.ErrorMessage()};
    engine::Result<engine::Bytes> sealed = engine::Base64::Decode(str);
    if (!sealed) return engine::Error{sealed.ErrorMessage()};
    engine::Result<engine::Bytes> plain = engine::AesEcb::Decrypt(engine::AsBytes(AESKey), sealed.Value());
    if (!plain) return engine::Error{plain.ErrorMessage()};
    return engine::ToText(plain.Value());
}

int Utils::Random(int num1, int num2) {
    std::uniform_int_distribution<int> draw(std::min(num1, num2), std::max(num1, num2));
    return draw(SharedGenerator());
}

int Utils::RandomOne() {
    return RandomBool() ? 1 : -1;
}

bool Utils::RandomBool() {
    return std::bernoulli_distribution(0.5)(SharedGenerator());
}

std::vector<int> Utils::RandomUnduplicated(int min, int max, int returnCount) {
    const std::int64_t rangeCount = max < min ? 0 : std::int64_t{max} - min + 1;
    if (rangeCount < returnCount) Dbg::LogError("UnduplicatedRandom error! num Count doesn't enought");
    const std::int64_t take = std::max<std::int64_t>(0, std::min<std::int64_t>(rangeCount, returnCount));

    // The first entries of a shuffled min..max, without listing a range that may be as large as int: a
    // swap-from-the-front shuffle that remembers only the places it has moved.
    std::mt19937_64 generator{std::random_device{}()};
    std::unordered_map<std::int64_t, std::int64_t> moved;
    const auto at = [&](std::int64_t place) {
        const auto found = moved.find(place);
        return found == moved.end() ? place : found->second;
    };
    std::vector<int> result;
    result.reserve(static_cast<std::size_t>(take));
    for (std::int64_t i = 0; i < take; ++i) {
        const std::int64_t j = std::uniform_int_distribution<std::int64_t>(i, rangeCount - 1)(generator);
        const std::int64_t drawn = at(j);
        moved[j] = at(i);
        result.push_back(static_cast<int>(min + drawn));
    }
    return result;
}

std::vector<int> Utils::GetRandomNum(std::vector<int>& originList, int needCount, int seed) {
    if (static_cast<std::int64_t>(originList.size()) < needCount)
        Dbg::LogError("originList Count is not enough");
    if (seed > 0) SharedGenerator().seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<int> result;
    while (static_cast<std::int64_t>(result.size()) < needCount && !originList.empty()) {
        std::uniform_int_distribution<std::size_t> draw(0, originList.size() - 1);
        const auto picked = originList.begin() + static_cast<std::ptrdiff_t>(draw(SharedGenerator()));
        result.push_back(*picked);
        originList.erase(picked);
    }
    return result;
}

int Utils::DaySince1970() {
    return DaySince1970(std::chrono::system_clock::now());
}

int Utils::DaySince1970(std::chrono::system_clock::time_point now) {
    // Division in C++ drops the fraction towards zero, as the count is defined, also before 1970.
    return static_cast<int>(LocalMilliseconds(now) / MillisecondsPerDay);
}

int Utils::MonthSince1970() {
    return MonthSince1970(std::chrono::system_clock::now());
}

int Utils::MonthSince1970(std::chrono::system_clock::time_point now) {
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_time<Milliseconds>(Milliseconds(LocalMilliseconds(now))));
    const std::chrono::year_month_day date{day};
    return static_cast<int>(date.year()) * 12 + static_cast<int>(static_cast<unsigned>(date.month())) - 23640;
}

}  // namespace CoreUtils
