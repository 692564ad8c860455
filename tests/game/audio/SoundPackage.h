#pragma once
// A package of the test's own with silent clips of chosen lengths under "Sounds/" and a sealed sound
// table, on the silent audio device and a memory settings store for the test's lifetime.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

#include "engine/audio/AudioDevice.h"
#include "engine/json/JsonRecords.h"
#include "engine/storage/MemoryStore.h"
#include "game/audio/SoundInfo.h"
#include "game/data/StoredData.h"
#include "tests/game/localization/LanguageTablePackage.h"

class SoundPackage {
public:
    SoundPackage() {
        engine::AudioDevice::Instance().Close();
        engine::AudioDevice::Instance().OpenSilent();
        StoredData::SetStore(&store);
    }
    ~SoundPackage() {
        StoredData::SetStore(nullptr);
        engine::AudioDevice::Instance().Close();
    }

    // "Sounds/<name>.wav": 16-bit stereo at the device's rate, `seconds` long.
    void WriteClip(const std::string& name, double seconds) const {
        const auto frames = static_cast<std::uint32_t>(std::lround(seconds * engine::AudioDevice::Frequency));
        const std::uint32_t dataBytes = frames * 4;
        std::vector<std::uint8_t> wav;
        auto text = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
        auto number = [&](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        };
        text("RIFF");
        number(36 + dataBytes, 4);
        text("WAVE");
        text("fmt ");
        number(16, 4);
        number(1, 2);
        number(2, 2);
        number(engine::AudioDevice::Frequency, 4);
        number(engine::AudioDevice::Frequency * 4, 4);
        number(4, 2);
        number(16, 2);
        text("data");
        number(dataBytes, 4);
        wav.resize(wav.size() + dataBytes, 0);
        tables.Package().Write("Sounds/" + name + ".wav", wav);
    }

    void WriteTable(const std::vector<XlsxInfo::SoundInfo>& rows) const {
        tables.WriteJson("SoundInfo", engine::JsonRecords::ToJsonText(nlohmann::json{{"data", rows}}));
    }

    engine::MemoryStore& Store() { return store; }

private:
    engine::MemoryStore store;
    LanguageTablePackage tables;
};
