#pragma once
// An economy in which level 1 pays a fortune in cash at once and a withdrawal takes 100 of it, with limits no
// burst reaches: for tests that withdraw many times in a row.

constexpr const char* FortuneEconomy = R"({
  "Strength": {"Max": 10, "RegenerateMilliseconds": 60000, "AtRegistration": 10, "LevelCost": 1,
               "VideoAmount": 1, "VideoDailyLimit": 1},
  "Players": {"OrganicKinds": [1]},
  "Levels": {"Last": 5, "MinimumPlayMilliseconds": 0,
             "Offers": [{"From": 1, "To": 0, "Every": 1, "Type": 2, "Amount": 1000000, "Multiple": 1, "Need": true}]},
  "Withdrawal": {"Threshold": 100, "Amount": 100},
  "Wheel": {"DailySpins": 0, "Prizes": []},
  "Limits": {"AddressPerSecond": 100000, "AddressBurst": 100000, "AccountPerSecond": 100000, "AccountBurst": 100000}
})";
