#include "game/debug/CheatMemoryInfo.h"

#include <imgui.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "game/debug/Dbg.h"
#include "game/resources/ResourceManager.h"

namespace {

void MemoryRow(const char* label, std::uint64_t bytes) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine();
    ImGui::Text("%llu", static_cast<unsigned long long>(CheatMemoryInfo::Megabytes(bytes)));
    ImGui::SameLine();
    ImGui::TextUnformatted("MB");
}

}  // namespace

CheatMemoryInfo::Figures CheatMemoryInfo::Measure() {
    Figures figures;
    const struct mallinfo2 heap = mallinfo2();
    // Blocks the allocator mapped by themselves are reserved and in use at once.
    figures.reserved = heap.arena + heap.hblkhd;
    figures.allocated = heap.uordblks + heap.hblkhd;
    figures.free = heap.fordblks;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    std::uint64_t residentPages = 0;
    if (statm >> pages >> residentPages) {
        const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        figures.virtualSize = pages * pageSize;
        figures.resident = residentPages * pageSize;
    }
    return figures;
}

void CheatMemoryInfo::Draw() {
    ImGui::TextUnformatted("Memory Information");
    const Figures figures = Measure();
    ImGui::BeginChild(
        "Memory",
        ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 5 + ImGui::GetStyle().WindowPadding.y * 2), true);
    MemoryRow("总内存：", figures.reserved);
    MemoryRow("已占用内存：", figures.allocated);
    MemoryRow("空闲中内存：", figures.free);
    MemoryRow("常驻内存：", figures.resident);
    MemoryRow("虚拟内存：", figures.virtualSize);
    ImGui::EndChild();
    const float width = ImGui::GetContentRegionAvail().x;
    if (ImGui::Button("卸载未使用的资源", ImVec2(width, 0))) {
        // Forgetting the cache frees what nothing else holds; what is still in use lives on, and is read
        // from the package again when next asked for.
        ResourceManager::SetPackageFolder(ResourceManager::PackageFolder());
        Dbg::Log("Cheat: the resource cache was emptied");
    }
    if (ImGui::Button("使用GC垃圾回收", ImVec2(width, 0))) {
        // There is no collector; giving the heap's free pages back to the system is the nearest thing.
        const Figures before = Measure();
        malloc_trim(0);
        Dbg::Log("Cheat: the heap was trimmed, resident " + std::to_string(Megabytes(before.resident)) +
                 " MB before, " + std::to_string(Megabytes(Measure().resident)) + " MB after");
    }
}
