#pragma once
// Builds record.ini texts for the macro tests: one section per macro with
// "MacroLoopTimes", "ItemCount" and Item0.. as the program writes them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qx17::test {

inline std::string macroSection(const std::string& name, const std::string& loopText,
                                const std::vector<std::string>& lines) {
    std::string text =
        "[" + name + "]\r\nMacroLoopTimes=" + loopText + "\r\nItemCount=" + std::to_string(lines.size()) + "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) text += "Item" + std::to_string(i) + "=" + lines[i] + "\r\n";
    return text;
}

inline void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qx17::test
