/*
 * Derives the quality level from the main loop's target frame rate on each draw instead of storing
 * it, and lets two buttons step that target to the neighbouring level.
 */
#include "game/debug/CheatQualityInfo.h"

#include <imgui.h>

#include "engine/app/MainLoop.h"
#include "game/debug/Dbg.h"

std::size_t CheatQualityInfo::CurrentLevel(const engine::MainLoop& loop) {
    const int target = loop.TargetFrameRate();
    if (target <= 0) return levels.size() - 1;
    std::size_t current = 0;
    // The last match wins, so levels must stay sorted by rising frame rate. A target of 90 reaches
    // 30 and 60 and gives level 1; 20 reaches none and stays at 0.
    for (std::size_t level = 0; level < levels.size(); ++level)
        if (target >= levels[level].framesPerSecond) current = level;
    return current;
}

void CheatQualityInfo::SetLevel(engine::MainLoop& loop, std::size_t level) {
    if (level >= levels.size()) return;
    loop.SetTargetFrameRate(levels[level].framesPerSecond);
    Dbg::Log(std::string("Cheat: quality set to ") + levels[level].name);
}

std::string CheatQualityInfo::LevelText(std::size_t level) {
    // The index is not checked here, so the caller must pass a level below levels.size().
    std::string text = levels[level].name;
    if (level == 0) text += " [最低]";
    if (level + 1 == levels.size()) text += " [最高]";
    return text;
}

void CheatQualityInfo::Draw(engine::MainLoop& loop) {
    ImGui::TextUnformatted("Quality Information");
    const std::size_t current = CurrentLevel(loop);
    ImGui::BeginChild(
        "Quality", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() + ImGui::GetStyle().WindowPadding.y * 2),
        true);
    ImGui::Text("图形质量：%s", LevelText(current).c_str());
    ImGui::EndChild();
    const float width = ImGui::GetContentRegionAvail().x;
    // The button is drawn before the level is tested, so at the lowest level it stays visible but
    // does nothing.
    if (ImGui::Button("降低一级图形质量", ImVec2(width, 0)) && current > 0) SetLevel(loop, current - 1);
    if (ImGui::Button("提升一级图形质量", ImVec2(width, 0)) && current + 1 < levels.size())
        SetLevel(loop, current + 1);
}
