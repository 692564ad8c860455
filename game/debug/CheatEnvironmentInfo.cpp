/*
 * Shows what program is running and on which libraries, and offers a button to quit. Rows gathers
 * the label and value pairs from the executable's path, the platform's version name and the
 * libraries themselves, putting "unknown" where a value is empty; Draw lists them in a frame sized
 * to fit.
 */
#include "game/debug/CheatEnvironmentInfo.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "engine/app/MainLoop.h"
#include "game/debug/Dbg.h"
#include "game/platform/PlatformController.h"

namespace {

// The program's own file: its name is the product's, its path tells one build folder from another.
std::filesystem::path ProgramFile() {
    // With an error code the call does not throw; a failed read gives an empty path, which Rows
    // shows as "unknown".
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::string RuntimeVersion() {
    SDL_version sdl{};
    // Asks the SDL library in use at run time, which can differ from the headers compiled against.
    SDL_GetVersion(&sdl);
    return "SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
           std::to_string(sdl.patch) + ", Dear ImGui " + ImGui::GetVersion();
}

}  // namespace

std::vector<CheatEnvironmentInfo::Row> CheatEnvironmentInfo::Rows() {
    const std::filesystem::path program = ProgramFile();
    const std::string version = PlatformController::GetVersionName();
    return {
        {"项目名称：", program.empty() ? "unknown" : program.filename().string()},
        {"项目ID：", program.empty() ? "unknown" : program.string()},
        {"项目版本：", version.empty() ? "unknown" : version},
        {"引擎版本：", RuntimeVersion()},
        // The build record names no company.
        {"公司名称：", "unknown"},
    };
}

void CheatEnvironmentInfo::Draw(engine::MainLoop& loop) {
    // Gathered on the first draw and kept, so the link is not read again every frame.
    static const std::vector<Row> rows = Rows();
    ImGui::TextUnformatted("Environment Information");
    ImGui::BeginChild("Environment",
                      ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(rows.size()) +
                                    ImGui::GetStyle().WindowPadding.y * 2),
                      true);
    for (const auto& [label, value] : rows) {
        ImGui::TextUnformatted(label.c_str());
        ImGui::SameLine();
        ImGui::TextUnformatted(value.c_str());
    }
    ImGui::EndChild();
    if (ImGui::Button("退出程序", ImVec2(ImGui::GetContentRegionAvail().x, 0))) {
        Dbg::Log("Cheat: quitting");
        loop.RequestQuit();
    }
}
