/*
 * Gathers facts about the machine as pairs of label and value and lists them. Rows asks SDL,
 * uname, gethostname and small Linux system files, and a source that gives no answer yields a
 * fallback text instead of an error, so the table keeps its full set of rows. Draw fetches the
 * rows once and shows that kept copy in later frames.
 */
#include "game/debug/CheatSystemInfo.h"

#include <SDL.h>
#include <imgui.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* Unknown = "unknown";

// The first line of a small system file, or empty when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    // When the file did not open, this read fails and leaves the line empty, which callers take as
    // no answer.
    std::getline(file, line);
    return line;
}

std::string OrUnknown(std::string text) {
    return text.empty() ? Unknown : text;
}

std::string ProcessorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // Some processors, many ARM ones among them, have no such line; the loop then runs out and
        // the architecture from uname, such as "aarch64", stands in.
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        // Skips the colon and the blank after it, so "model name : X" gives "X". The length test
        // keeps substr within the line, and a line that ends at the colon is passed over.
        if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
    }
    utsname names{};
    return uname(&names) == 0 ? names.machine : Unknown;
}

std::string OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return SDL_GetPlatform();
    return std::string(SDL_GetPlatform()) + " " + names.release;
}

std::string VendorName(std::string_view vendorId) {
    // The text is compared as the system file spells it, with "0x" and lower-case digits; another
    // spelling would give "unknown".
    if (vendorId == "0x8086") return "Intel";
    if (vendorId == "0x10de") return "NVIDIA";
    if (vendorId == "0x1002") return "AMD";
    return Unknown;
}

// Only some drivers say how much memory the card has, in bytes.
std::string VideoMemory(const std::string& bytesText) {
    std::uint64_t bytes = 0;
    // An empty text, as from a missing file, is reported as an error by from_chars and becomes
    // "unknown".
    const auto [end, error] = std::from_chars(bytesText.data(), bytesText.data() + bytesText.size(), bytes);
    if (error != std::errc() || end == bytesText.data()) return Unknown;
    // Decimal megabytes, rounded down: 8589934592 bytes become "8589MB".
    return std::to_string(bytes / 1'000'000) + "MB";
}

std::string HostName() {
    std::array<char, 256> name{};
    // One byte less than the zeroed array is offered, so the name stays terminated even when a
    // long one is cut off.
    if (gethostname(name.data(), name.size() - 1) != 0) return Unknown;
    return name.data();
}

// The machine's id must not be shown as it is: a keyed hash of it identifies the device to this game
// alone.
std::string DeviceIdentifier() {
    const std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) return Unknown;
    // The key is part of what identifies a device: changing it gives the same machine a different
    // identifier.
    static constexpr std::string_view key = "tilematch debug console";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(machine.data()), machine.size(), digest.data(), &length))
        return Unknown;
    std::string hex;
    // Takes the first 16 of the digest's 32 bytes, which makes 32 hex digits.
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        // Room for two digits and the terminating zero; the padded format turns a byte of 10 into
        // "0a", so the identifier keeps its length.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

std::vector<CheatSystemInfo::Row> CheatSystemInfo::Rows(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The renderer's name and flags are used only when this holds, so a null renderer or a failed
    // query shows "unknown" in both rows.
    const bool haveRenderer = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    const std::string vendorId = FirstLine("/sys/class/drm/card0/device/vendor");
    const std::string platform = SDL_GetPlatform();
    const bool handheld = platform == "Android" || platform == "iOS";
    return {
        {"操作系统：", OperatingSystem()},
        {"系统内存：", std::to_string(SDL_GetSystemRAM()) + "MB"},
        {"处理器：", ProcessorName()},
        {"处理器数量：", std::to_string(SDL_GetCPUCount())},
        {"显卡：", haveRenderer ? std::string(info.name) : Unknown},
        {"显卡类型：", !haveRenderer                             ? Unknown
                       : (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated"
                                                                 : "software"},
        {"显存：", VideoMemory(FirstLine("/sys/class/drm/card0/device/mem_info_vram_total"))},
        {"显卡标识：", OrUnknown(FirstLine("/sys/class/drm/card0/device/device"))},
        {"显卡供应商：", VendorName(vendorId)},
        {"显卡供应商标识码：", OrUnknown(vendorId)},
        {"设备模式：", OrUnknown(FirstLine("/sys/devices/virtual/dmi/id/product_name"))},
        {"设备名称：", HostName()},
        {"设备类型：", handheld ? "Handheld" : "Desktop"},
        {"设备标识：", DeviceIdentifier()},
    };
}

// The renderer of the first call decides the graphics rows; one passed later has no effect.
void CheatSystemInfo::Draw(SDL_Renderer* renderer) {
    // Read once: the processor and graphics do not change during a run, and the files cost a read each.
    static const std::vector<Row> rows = Rows(renderer);
    ImGui::TextUnformatted("System Information");
    ImGui::BeginChild("System", ImVec2(0, 0), true);
    for (const auto& [label, value] : rows) {
        ImGui::TextUnformatted(label.c_str());
        ImGui::SameLine();
        ImGui::TextWrapped("%s", value.c_str());
    }
    ImGui::EndChild();
}
