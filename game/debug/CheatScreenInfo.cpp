/*
 * Shows density and resolution as text and toggles full screen, reading the window's state from
 * SDL at each draw and click rather than keeping a copy.
 */
#include "game/debug/CheatScreenInfo.h"

#include <SDL.h>
#include <imgui.h>

#include "engine/app/Screen.h"
#include "game/debug/Dbg.h"

std::string CheatScreenInfo::Resolution(SDL_Window* window) {
    SDL_DisplayMode mode{};
    // A failed query falls through to the surface size as well, and that text carries no refresh
    // rate.
    if (window && SDL_GetWindowDisplayMode(window, &mode) == 0)
        return std::to_string(mode.w) + " x " + std::to_string(mode.h) + " @ " +
               std::to_string(mode.refresh_rate) + "Hz";
    return std::to_string(engine::Screen::Width()) + " x " + std::to_string(engine::Screen::Height());
}

void CheatScreenInfo::Draw(SDL_Window* window) {
    ImGui::TextUnformatted("Screen Information");
    ImGui::BeginChild(
        "Screen",
        ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 2 + ImGui::GetStyle().WindowPadding.y * 2), true);
    ImGui::Text("DPI：%g", static_cast<double>(engine::Screen::Dpi()));
    ImGui::Text("分辨率：%s", Resolution(window).c_str());
    ImGui::EndChild();
    if (ImGui::Button("全屏", ImVec2(ImGui::GetContentRegionAvail().x, 0))) {
        if (!window) {
            Dbg::LogWarning("Cheat: a headless run has no window to make full screen");
            // Leaving early is fine for ImGui here, as the child opened above has already been
            // ended.
            return;
        }
        // SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test
        // recognises both kinds of full screen.
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        // The desktop's own mode, so that switching keeps the current resolution.
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Dbg::LogError(std::string("Cheat: full screen could not be switched: ") + SDL_GetError());
    }
}
