/*
 * Turns the marked persisted values into editable console rows. The rows are gathered on first use
 * and then live in one static vector that Find and Draw share, so a half-typed edit and its
 * refusal text survive from frame to frame. Draw lets ImGui write straight into a row's edit text
 * and leaves the storing to the row.
 */
#include "game/debug/CheatPlayerDataInfo.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "game/debug/CheatableAttribute.h"
#include "game/debug/Dbg.h"

std::vector<CheatableData>& CheatPlayerDataInfo::cheatableDataDic() {
    // Initialised by the first call, so a type marked later gets no row. Find hands out pointers
    // into this vector, and adding or removing rows would invalidate them.
    static std::vector<CheatableData> rows = Collect();
    return rows;
}

CheatableData* CheatPlayerDataInfo::Find(const std::string& displayName) {
    auto& rows = cheatableDataDic();
    auto found = std::find_if(rows.begin(), rows.end(),
                              [&](const CheatableData& row) { return row.DisplayName() == displayName; });
    return found == rows.end() ? nullptr : &*found;
}

std::vector<CheatableData> CheatPlayerDataInfo::Collect() {
    std::vector<CheatableData> rows;
    for (const CheatableAttribute* type : CheatableAttribute::MarkedTypes()) {
        for (const CheatableAttribute::Property& property : type->Properties()) {
            // Names must be unique across types, since Find looks rows up by name and Draw uses
            // the name as the ImGui id.
            const bool taken = std::any_of(rows.begin(), rows.end(), [&](const CheatableData& row) {
                return row.DisplayName() == property.displayName;
            });
            if (taken) {
                Dbg::LogError("Cheat: " + type->DisplayName() + " marks \"" + property.displayName +
                              "\", a display name taken already; the console lists the first one");
                continue;
            }
            rows.emplace_back(property.displayName, *property.data);
        }
    }
    return rows;
}

void CheatPlayerDataInfo::Draw() {
    ImGui::BeginChild("PlayerData", ImVec2(0, 0), true);
    // Name, value and field share the row left of the button in fixed parts, so that the rows line up.
    const float button = ImGui::CalcTextSize("修改").x + ImGui::GetStyle().FramePadding.x * 2;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float start = ImGui::GetCursorPosX();
    const float left = ImGui::GetContentRegionAvail().x - button - spacing;
    const float valueAt = start + left * 0.4f;
    // With start 8 and left 400, the value begins at 168 and the field at 268, which leaves the
    // field 140 wide.
    const float fieldAt = start + left * 0.65f;
    for (CheatableData& row : cheatableDataDic()) {
        // The id scope keeps the rows apart, because the field and the button carry the same
        // labels in each of them.
        ImGui::PushID(row.DisplayName().c_str());
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(row.DisplayName().c_str());
        ImGui::SameLine(valueAt);
        ImGui::TextUnformatted(row.Data().ToString().c_str());
        ImGui::SameLine(fieldAt);
        ImGui::SetNextItemWidth(start + left - fieldAt);
        ImGui::InputText("##content", &row.content);
        ImGui::SameLine();
        // The result can be dropped because Modify leaves the reason for a refusal in row.message,
        // drawn just below.
        if (ImGui::Button("修改")) (void)row.Modify();
        if (!row.message.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.35f, 0.35f, 1));
            ImGui::TextWrapped("%s", row.message.c_str());
            ImGui::PopStyleColor();
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}
