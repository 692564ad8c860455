#pragma once
// The game's small static toolbox: the cipher of its packaged data (level files and data tables), random
// helpers, and day and month counters.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace CoreUtils {

class Utils {
public:
    // The resource key: 16 ASCII letters and digits whose bytes are the AES-128 key. Start-up sets it from
    // the build settings; it must be the key the level files and data tables were sealed with.
    static inline std::string AESKey;

    Utils() = delete;

    // Base64 of the AES-128-ECB (PKCS7) ciphertext of the text's UTF-8 bytes. The empty text gives the
    // empty text (no encryption of nothing). Fails only when AESKey is not 16 bytes.
    static engine::Result<std::string> AESEncrypt(std::string_view str);

    // The reverse of AESEncrypt; the plain bytes come back as they are. The empty text gives the empty
    // text. Fails on text that is not Base64, on a length that is not a whole number of cipher blocks and
    // on wrong padding (which is what a wrong key gives, too).
    static engine::Result<std::string> AESDecrypt(std::string_view str);

    // A uniform integer between the smaller and the larger of the two, both included.
    static int Random(int num1, int num2);
    // -1 or 1 with equal chance.
    static int RandomOne();
    static bool RandomBool();

    // returnCount distinct numbers of min..max in random order, drawn from a freshly seeded source. When
    // the range holds fewer, the error is logged and every number of the range comes back, shuffled.
    static std::vector<int> RandomUnduplicated(int min, int max, int returnCount);

    // Takes needCount elements out of originList at random, in the order drawn; the caller's list keeps
    // the rest. A seed above 0 first reseeds the shared generator, so the same seed and list draw the same
    // elements. When the list is shorter, the error is logged and all of it is taken.
    static std::vector<int> GetRandomNum(std::vector<int>& originList, int needCount, int seed);

    // Whole days from 1970-01-01 00:00 to the local date and time of the clock, the fraction dropped.
    static int DaySince1970();
    static int DaySince1970(std::chrono::system_clock::time_point now);

    // year * 12 + month - 23640 of the local date of the clock: January 1970 gives 1.
    static int MonthSince1970();
    static int MonthSince1970(std::chrono::system_clock::time_point now);
};

}  // namespace CoreUtils
