/*
 * Finds skins on disk. currentSkinFolderInputs reads the process's executable folder and
 * environment. skinSearchFolders turns those into an ordered search list with no duplicates.
 * listSkins and findSkinFolder then scan that list through skinNamesIn, which reads the disk again
 * on each call, so folders added or removed between calls are seen.
 */
#include "skins/SkinFolders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace qx17 {

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A-Z are folded, so non-ASCII bytes, such as those of UTF-8 letters, must match exactly.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// The skin folder names directly inside one folder, sorted; nothing when it
// is missing or unreadable.
std::vector<std::string> skinNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop and keeps the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as no folder and is skipped.
        if (!it->is_directory(typeError)) continue;
        std::string name = it->path().filename().string();
        if (isPlainSkinName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<fs::path> skinSearchFolders(const SkinFolderInputs& inputs) {
    std::vector<fs::path> folders;
    auto add = [&folders](fs::path folder) {
        // Normalising first makes "/a/b/../Skins" and "/a/Skins" one folder, kept at its first
        // position.
        folder = folder.lexically_normal();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    };
    // Only one user folder is added: $HOME is used only when XDG_DATA_HOME is unset, empty or
    // relative.
    if (fs::path(inputs.xdgDataHome).is_absolute())
        add(fs::path(inputs.xdgDataHome) / "vortane" / "Skins");
    else if (fs::path(inputs.home).is_absolute())
        add(fs::path(inputs.home) / ".local" / "share" / "vortane" / "Skins");
    if (!inputs.executableDir.empty()) add(inputs.executableDir / "Skins");
    if (!inputs.dataDir.empty()) add(inputs.dataDir / "Skins");
    return folders;
}

SkinFolderInputs currentSkinFolderInputs() {
    SkinFolderInputs inputs;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) inputs.executableDir = exe.parent_path();
    inputs.dataDir = QX17_DATA_DIR;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) inputs.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) inputs.home = home;
    return inputs;
}

std::vector<SkinEntry> listSkins(const std::vector<fs::path>& folders) {
    std::vector<SkinEntry> skins;
    for (const fs::path& folder : folders) {
        for (std::string& name : skinNamesIn(folder)) {
            // This is a linear search over the skins kept so far, so "default" in a later folder
            // is dropped when "Default" came earlier.
            const bool known = std::any_of(skins.begin(), skins.end(),
                                           [&](const SkinEntry& s) { return equalIgnoringAsciiCase(s.name, name); });
            if (known) continue;
            fs::path path = folder / name;
            skins.push_back({std::move(name), std::move(path)});
        }
    }
    return skins;
}

fs::path findSkinFolder(const std::vector<fs::path>& folders, std::string_view name) {
    if (!isPlainSkinName(name)) return {};
    fs::path caseless;
    for (const fs::path& folder : folders) {
        for (const std::string& candidate : skinNamesIn(folder)) {
            if (candidate == name) return folder / candidate;
            // Only the first case-insensitive match is remembered, but the search goes on, so an
            // exact match in a later folder wins. For example, asking for "Default" with "default"
            // in folder one and "Default" in folder two returns folder two.
            if (caseless.empty() && equalIgnoringAsciiCase(candidate, name)) caseless = folder / candidate;
        }
    }
    return caseless;
}

}  // namespace qx17
