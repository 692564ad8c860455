#include "protocol/ServerAddress.h"

#include <gtest/gtest.h>

TEST(ServerAddressTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    for (const char* good :
         {"https://game.example.com", "https://game.example.com:8443", "http://127.0.0.1:8080",
          "http://localhost:80", "http://[::1]:9000", "https://[2001:db8::1]:443"})
        EXPECT_TRUE(ServerAddress::Check(good).Ok()) << good;
    for (const char* bad : {"http://game.example.com", "http://10.0.0.2:8080", "http://127.0.0.1.evil.com",
                            "ftp://game.example.com", "game.example.com", "https://", "https://host/pavo",
                            "http://user@127.0.0.1", "https://:443"})
        EXPECT_FALSE(ServerAddress::Check(bad).Ok()) << bad;
}
