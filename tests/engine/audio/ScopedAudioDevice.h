#pragma once
// Opens the process's audio device for one test and closes it again: silent, or with SDL_AUDIODRIVER set
// to a chosen driver for the opening only, so that the test leaves the environment as it was.

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class ScopedAudioDevice {
public:
    ScopedAudioDevice() {
        AudioDevice::Instance().Close();
        AudioDevice::Instance().OpenSilent();
    }
    explicit ScopedAudioDevice(const char* driver) {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
        AudioDevice::Instance().Close();
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioDevice::Instance().Open();
        if (saved)
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    ~ScopedAudioDevice() { AudioDevice::Instance().Close(); }
    ScopedAudioDevice(const ScopedAudioDevice&) = delete;
    ScopedAudioDevice& operator=(const ScopedAudioDevice&) = delete;
};

// A driver SDL does not have, which leaves the device no choice but the silent backend.
inline constexpr const char* MissingAudioDriver = "no-such-driver";

inline std::string AudioFixture(const std::string& name) {
    return std::string(TEST_SOURCE_DIR) + "/engine/audio/data/" + name;
}

}  // namespace engine
