/*
 * Pins down the Utils helpers for AES text sealing, random draws, and day and month counters. The
 * cipher tests work through the shared Utils::AESKey, which their fixture sets and clears around
 * each test. Random results cannot be compared with one fixed answer, so those tests compare sets
 * gathered over many draws, or sorted lists. The calendar tests mostly pass fixed time points and
 * switch the TZ variable of the whole process, which their fixture puts back afterwards.
 */
#include "game/net/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/debug/Dbg.h"
#include "tests/game/net/TestKey.h"

namespace {

using namespace std::chrono;
using CoreUtils::Utils;

// The key is state shared by the whole test program, so it is cleared after each test; a cipher
// test outside this fixture would find no usable key.
class UtilsCipherTest : public testing::Test {
protected:
    void SetUp() override { Utils::AESKey = TestKey; }
    void TearDown() override { Utils::AESKey.clear(); }
};

// Sealed with the OpenSSL command line, so the format is the standard one that any tool can write.
TEST_F(UtilsCipherTest, MatchesStandardAesEcbWithPkcs7AndBase64) {
    // PKCS7 adds between 1 and 16 bytes. The first text has 11 bytes and gets 5 more, one block,
    // which is 24 Base64 characters. The last one already fills a block of 16, so a whole block of
    // padding follows and 32 bytes become 44 characters.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"level":1})", "a9BMWYI0IFn+8WjjsiQ21g=="},
        {"关卡", "v0PoinnVGg9/2zaRVvXq2w=="},
        {"0123456789abcdef", "Gh6R2s7hT61zGOzy9p1Y7fiAoW/3REYsYqgl63s5Ofw="},
    };
    for (const auto& [plain, sealed] : cases) {
        engine::Result<std::string> encrypted = Utils::AESEncrypt(plain);
        // ASSERT rather than EXPECT, so the test stops here instead of asking a failed result for
        // its value.
        ASSERT_TRUE(encrypted.Ok()) << encrypted.ErrorMessage();
        EXPECT_EQ(encrypted.Value(), sealed) << plain;
        engine::Result<std::string> decrypted = Utils::AESDecrypt(sealed);
        ASSERT_TRUE(decrypted.Ok()) << decrypted.ErrorMessage();
        EXPECT_EQ(decrypted.Value(), plain);
    }
}

TEST_F(UtilsCipherTest, DecryptUndoesEncryptForAnyText) {
    // The long text is 1000 + 3 bytes and so spans many blocks. The last one is built with an
    // explicit length of 9, because a plain literal would end at the zero byte and the test would
    // lose its point.
    const std::string texts[] = {
        "a",
        "你好，世界！第一关",
        "Привет, мир",
        "😀🎉 tiles 🀄",
        "mixed: ü ß é 한국어 العربية",
        std::string(1000, 'x') + "末",
        std::string("with\0zero", 9),
    };
    for (const std::string& text : texts) {
        engine::Result<std::string> sealed = Utils::AESEncrypt(text);
        ASSERT_TRUE(sealed.Ok()) << sealed.ErrorMessage();
        engine::Result<std::string> opened = Utils::AESDecrypt(sealed.Value());
        ASSERT_TRUE(opened.Ok()) << opened.ErrorMessage();
        EXPECT_EQ(opened.Value(), text);
    }
}

// Empty text is passed through in both directions. Plain PKCS7 would give a full block of padding
// here, so this is a rule of Utils and not of the cipher.
TEST_F(UtilsCipherTest, EmptyTextIsNotEncrypted) {
    engine::Result<std::string> sealed = Utils::AESEncrypt("");
    ASSERT_TRUE(sealed.Ok());
    EXPECT_EQ(sealed.Value(), "");
    engine::Result<std::string> opened = Utils::AESDecrypt("");
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(opened.Value(), "");
}

TEST_F(UtilsCipherTest, RefusesDamagedText) {
    // Each row gets past the checks before it. The first has 12 characters, so only its alphabet
    // is wrong; "abc" has 3; the third decodes to 5 bytes; the last decodes to exactly 16 bytes,
    // so its fault shows only in the padding after decryption.
    const std::pair<const char*, const char*> cases[] = {
        {"not+Base64!?", "outside the alphabet"},
        {"abc", "multiple of 4"},
        {"AQIDBAU=", "multiple of 16"},
        {"nKS0a924XXgSzfINQ+IIjQ==", "padding"},
    };
    for (const auto& [text, error] : cases) {
        engine::Result<std::string> opened = Utils::AESDecrypt(text);
        ASSERT_FALSE(opened.Ok()) << text;
        EXPECT_NE(opened.ErrorMessage().find(error), std::string::npos)
            << text << ": " << opened.ErrorMessage();
    }
}

TEST_F(UtilsCipherTest, KeyOfAnotherLengthIsAnError) {
    // The lengths are 0, 15, 17 and 18 bytes; the last key has 14 characters, but its four
    // Cyrillic letters take two bytes each.
    for (const char* key : {"", "TestKey01234567", "TestKey0123456789", "ключ0123456789"}) {
        Utils::AESKey = key;
        engine::Result<std::string> sealed = Utils::AESEncrypt("text");
        ASSERT_FALSE(sealed.Ok()) << key;
        EXPECT_NE(sealed.ErrorMessage().find("resource key must be 16"), std::string::npos)
            << sealed.ErrorMessage();
        // This text opens under TestKey in the test of the standard format, so the refusal here
        // comes from the key and not from the text.
        EXPECT_FALSE(Utils::AESDecrypt("a9BMWYI0IFn+8WjjsiQ21g==").Ok()) << key;
    }
}

// Enough draws that every value of a small range shows up, with a chance of failing by luck below 1e-9.
constexpr int Draws = 2000;

TEST(UtilsRandomTest, RandomCoversBothEndsInEitherOrder) {
    // The second pair gives the larger number first and must cover the same values as the first
    // pair.
    for (const auto& [num1, num2] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{-2, 2}}) {
        std::set<int> seen;
        for (int i = 0; i < Draws; ++i) seen.insert(Utils::Random(num1, num2));
        const int low = std::min(num1, num2);
        const int high = std::max(num1, num2);
        EXPECT_EQ(*seen.begin(), low);
        EXPECT_EQ(*seen.rbegin(), high);
        // Both ends are already checked, so a full count proves that nothing between them is
        // missing: for -2 and 2 it is 2 - (-2) + 1 = 5.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low + 1));
    }
    EXPECT_EQ(Utils::Random(3, 3), 3);
    std::set<int> wide;
    // The distance between these ends does not fit in an int, so a width computed in int would
    // overflow. Ten draws that all gave one number would point to that.
    for (int i = 0; i < 10; ++i) wide.insert(Utils::Random(INT_MAX, INT_MIN));
    EXPECT_GT(wide.size(), 1u);
}

TEST(UtilsRandomTest, RandomOneAndRandomBoolGiveBothValues) {
    std::set<int> ones;
    std::set<bool> bools;
    for (int i = 0; i < Draws; ++i) {
        ones.insert(Utils::RandomOne());
        bools.insert(Utils::RandomBool());
    }
    // Comparing the whole set also shows that 0 is never among the draws.
    EXPECT_EQ(ones, (std::set<int>{-1, 1}));
    EXPECT_EQ(bools, (std::set<bool>{false, true}));
}

TEST(UtilsRandomTest, RandomUnduplicatedDrawsDistinctNumbersOfTheRange) {
    struct Case {
        int min, max, count;
    };
    // The rows include a range drawn completely, a range of one number, and a count of zero, which
    // gives an empty list. The full int range holds 2^32 numbers, so its size overflows an int and
    // listing all candidates would be far too costly.
    for (const Case& c : {Case{1, 10, 10}, Case{1, 10, 3}, Case{-5, 5, 11}, Case{7, 7, 1},
                          Case{INT_MIN, INT_MAX, 50}, Case{0, 9, 0}}) {
        const std::vector<int> drawn = Utils::RandomUnduplicated(c.min, c.max, c.count);
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.count));
        // A set drops duplicates, so equal sizes mean that no number was drawn twice.
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "repeats";
        for (int n : drawn) {
            EXPECT_GE(n, c.min);
            EXPECT_LE(n, c.max);
        }
    }
}

TEST(UtilsRandomTest, RandomUnduplicatedPlacesEveryNumberAnywhere) {
    std::set<int> firsts;
    std::set<int> lasts;
    for (int i = 0; i < Draws; ++i) {
        // Five draws from 0 to 4 give all five numbers each time, so only their order can vary.
        // Every number must turn up both first and last, which a draw that leaves the list partly
        // in order would fail.
        const std::vector<int> drawn = Utils::RandomUnduplicated(0, 4, 5);
        firsts.insert(drawn.front());
        lasts.insert(drawn.back());
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(lasts, (std::set<int>{0, 1, 2, 3, 4}));
}

// For tests that provoke log lines on purpose: the standard error output is off while they run,
// and the capture is what they inspect. Each test gets a new fixture object and with it a new
// capture.
class UtilsLoggedTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::SetStandardError(false); }
    void TearDown() override { engine::Log::SetStandardError(true); }

    engine::LogCapture capture;
};

TEST_F(UtilsLoggedTest, RandomUnduplicatedFromTooSmallARangeLogsAndGivesTheWholeRange) {
    std::vector<int> drawn = Utils::RandomUnduplicated(3, 6, 9);
    // The text is matched letter for letter, so it has to change together with the message in
    // Utils.
    EXPECT_TRUE(capture.Contains("UnduplicatedRandom error! num Count doesn't enought"));
    // The order of the draw is random; sorting leaves only the question of which numbers came,
    // here the four from 3 to 6 instead of the nine asked for.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 6}));

    // Without this the line from the first call would satisfy the next check. A range with its
    // ends reversed holds no numbers, so that call returns an empty list.
    capture.Clear();
    EXPECT_TRUE(Utils::RandomUnduplicated(6, 3, 1).empty());
    EXPECT_TRUE(capture.Contains("UnduplicatedRandom error!"));
}

TEST_F(UtilsLoggedTest, GetRandomNumMovesDrawnElementsOutOfTheList) {
    std::vector<int> origin = {10, 20, 30, 40, 50};
    const std::vector<int> drawn = Utils::GetRandomNum(origin, 3, 0);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(origin.size(), 2u);
    // Drawn and remaining elements put together must be the original five, so nothing is lost,
    // copied or invented by the move.
    std::vector<int> together = drawn;
    together.insert(together.end(), origin.begin(), origin.end());
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(UtilsLoggedTest, GetRandomNumRepeatsForOneSeed) {
    std::vector<int> first = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> second = first;
    const std::vector<int> drawnFirst = Utils::GetRandomNum(first, 4, 42);
    const std::vector<int> drawnSecond = Utils::GetRandomNum(second, 4, 42);
    EXPECT_EQ(drawnFirst, drawnSecond);
    // The remainder must agree too, including its order, since a later draw from the same list
    // would depend on it.
    EXPECT_EQ(first, second);
}

TEST_F(UtilsLoggedTest, GetRandomNumFromTooShortAListLogsAndTakesAll) {
    std::vector<int> origin = {1, 2};
    std::vector<int> drawn = Utils::GetRandomNum(origin, 5, 0);
    EXPECT_TRUE(capture.Contains("originList Count is not enough"));
    EXPECT_TRUE(origin.empty());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
}

// POSIX zone rules, so the test needs no time-zone database: UTC, and eight hours east of it.
class UtilsCalendarTest : public testing::Test {
protected:
    // The value is copied into a string, because the pointer from getenv may no longer hold once
    // setenv changes the variable.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) savedZone = zone;
    }
    void TearDown() override {
        // An unset TZ and an empty one are different settings, so the optional decides between
        // writing the old value back and removing the variable. tzset then makes the C library
        // read it again.
        if (savedZone)
            setenv("TZ", savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    std::optional<std::string> savedZone;
};

constexpr sys_days Epoch = year{1970} / January / 1;

TEST_F(UtilsCalendarTest, DaysCountLocalMidnights) {
    struct Case {
        const char* zone;
        system_clock::time_point now;
        int days;
    };
    // POSIX offsets count westwards, so CST-8 is eight hours ahead of UTC and its midnight falls
    // at 16:00 UTC; EST5 is five hours behind and its midnight falls at 05:00 UTC. For 2024-03-07,
    // 19723 days up to the new year plus 31 + 29 + 6 give 19789.
    const Case cases[] = {
        {"UTC0", Epoch, 0},
        {"UTC0", Epoch + 23h + 59min + 59s + 999ms, 0},
        {"UTC0", Epoch + 24h, 1},
        {"UTC0", sys_days{year{2024} / March / 7} + 12h, 19789},
        {"CST-8", Epoch + 15h + 59min + 59s, 0},
        {"CST-8", Epoch + 16h, 1},
        {"CST-8", sys_days{year{2024} / March / 6} + 16h, 19789},
        {"EST5", sys_days{year{2024} / March / 7} + 4h + 59min, 19788},
        {"EST5", sys_days{year{2024} / March / 7} + 5h, 19789},
        // Before 1970 the fraction is dropped towards zero, not towards the earlier day.
        {"UTC0", Epoch - 1h, 0},
        {"UTC0", Epoch - 25h, -1},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(Utils::DaySince1970(c.now), c.days) << c.zone << " " << c.now.time_since_epoch().count();
    }
}

TEST_F(UtilsCalendarTest, MonthsCountLocalMonths) {
    struct Case {
        const char* zone;
        system_clock::time_point now;
        int months;
    };
    // January 1970 is month 1, not 0, so February 2024 is 54 * 12 + 2 = 650 and December 1969 is
    // 0. In CST-8 the year 1970 begins eight hours before the UTC epoch.
    const Case cases[] = {
        {"UTC0", Epoch, 1},
        {"UTC0", sys_days{year{1970} / December / 31} + 23h + 59min, 12},
        {"UTC0", sys_days{year{1971} / January / 1}, 13},
        {"UTC0", sys_days{year{2024} / February / 29} + 12h, 650},
        {"UTC0", Epoch - 1s, 0},
        {"CST-8", Epoch - 8h, 1},
        {"CST-8", Epoch - 8h - 1s, 0},
        {"CST-8", sys_days{year{1970} / January / 31} + 16h, 2},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        EXPECT_EQ(Utils::MonthSince1970(c.now), c.months)
            << c.zone << " " << c.now.time_since_epoch().count();
    }
}

TEST_F(UtilsCalendarTest, CountersReadTheSystemClock) {
    UseZone("UTC0");
    // The day may change while the test runs, so it is read before and after the call and either
    // value is accepted.
    const int before = static_cast<int>(floor<days>(system_clock::now()).time_since_epoch().count());
    const int today = Utils::DaySince1970();
    const int after = static_cast<int>(floor<days>(system_clock::now()).time_since_epoch().count());
    EXPECT_TRUE(today == before || today == after);
    const year_month_day date{floor<days>(system_clock::now())};
    // 23640 is 1970 * 12, which makes January 1970 month 1. The tolerance of 1 below allows for a
    // month that turns between the two clock readings.
    const int month = static_cast<int>(date.year()) * 12 + static_cast<int>(unsigned(date.month())) - 23640;
    EXPECT_NEAR(Utils::MonthSince1970(), month, 1);
}

}  // namespace
