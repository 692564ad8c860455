/*
 * Checks a moment kept in the store as text. The default stands in while the key is absent or its
 * text unreadable, a write stores the full seven fraction digits, and a reset takes only text that
 * parses as a time.
 */
#include "game/data/DateTimeData.h"

#include <gtest/gtest.h>

#include "game/data/StoredDataFormatError.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using DateTimeDataTest = MemoryStoreFixture;

TEST_F(DateTimeDataTest, AnAbsentKeyReadsTheDefaultWithoutWriting) {
    DateTimeData lastVideo("", DateTime::MinValue());
    EXPECT_EQ(lastVideo.Value(), DateTime::MinValue());
    EXPECT_EQ(lastVideo.ToString(), "0001-01-01T00:00:00.0000000");
    EXPECT_FALSE(store.HasKey(""));
    const DateTime other(2020, 5, 17);
    EXPECT_EQ(DateTimeData("Other", other).Value(), other);
}

TEST_F(DateTimeDataTest, AWrittenTimeReadsBackToTheTick) {
    DateTimeData lastVideo("", DateTime::MinValue());
    // 90 ms is 900,000 ticks of 100 ns, and 7 more ticks give the fraction .0900007, so rounding
    // to milliseconds would show.
    const DateTime time = DateTime(2024, 3, 7, 21, 7, 8, 90) + DateTime::Duration(7);
    EXPECT_TRUE(lastVideo.SetValue(time));
    EXPECT_EQ(store.GetString(""), "2024-03-07T21:07:08.0900007");
    EXPECT_EQ(lastVideo.Value(), time);
    EXPECT_EQ(lastVideo.ToString(), "2024-03-07T21:07:08.0900007");
}

TEST_F(DateTimeDataTest, ResetStoresTheNormalisedFormAndRefusesWhatIsNoTime) {
    DateTimeData lastVideo("", DateTime::MinValue());
    EXPECT_TRUE(lastVideo.ResetValue(" 2024-03-07 09:05 "));
    EXPECT_EQ(store.GetString(""), "2024-03-07T09:05:00.0000000");
    for (const char* text : {"", "yesterday", "2024-02-30", "2024-03-07T09:05:00Z"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(lastVideo.ResetValue(text), StoredDataFormatError);
        // The earlier time is still stored after each refusal, so the text has to be parsed before
        // anything is written.
        EXPECT_EQ(store.GetString(""), "2024-03-07T09:05:00.0000000");
    }
}

TEST_F(DateTimeDataTest, ACorruptStoredTextReadsAsTheDefaultStaysForTheConsoleAndGoesWithTheNextWrite) {
    store.SetString("", "07/03/2024 09:05:00");
    DateTimeData lastVideo("", DateTime::MinValue());
    EXPECT_EQ(lastVideo.Value().ToString(), DateTime::MinValue().ToString());
    // Value gives the default here, but ToString hands out the raw text, and neither call may
    // replace what is stored.
    EXPECT_EQ(lastVideo.ToString(), "07/03/2024 09:05:00");
    EXPECT_EQ(store.GetString(""), "07/03/2024 09:05:00");
    const DateTime now = DateTime::Parse("2024-07-03T09:05:00").Value();
    EXPECT_TRUE(lastVideo.SetValue(now));
    EXPECT_EQ(lastVideo.Value().ToString(), now.ToString());
}

}  // namespace
