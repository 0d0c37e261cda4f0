#pragma once
// Where skins come from. A skin is a folder of PNG images; its name is the
// folder's name. Skins are looked for in several folders, the user's own
// first ($XDG_DATA_HOME/vortane/Skins, so a user can add a skin without
// root), then "Skins" beside the executable, then the installed data folder.
// A name found in more than one folder is the first folder's skin.

#include "skins/SkinName.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx17 {

struct SkinFolderInputs {
    std::filesystem::path executableDir;  // empty when unknown
    std::filesystem::path dataDir;        // the installed data folder (holds "Skins")
    std::string xdgDataHome;              // empty when unset
    std::string home;                     // empty when unset
};

// The folders that hold skins, in the order they are searched; relative
// $XDG_DATA_HOME values are ignored, as the base directory rules say.
std::vector<std::filesystem::path> skinSearchFolders(const SkinFolderInputs& inputs);

// The inputs of this process (its executable, the environment, the data folder).
SkinFolderInputs currentSkinFolderInputs();

struct SkinEntry {
    std::string name;
    std::filesystem::path folder;
};

// Every skin of the folders: names sorted within a folder, the folders in
// search order; a name already listed (ignoring ASCII case) is skipped.
std::vector<SkinEntry> listSkins(const std::vector<std::filesystem::path>& folders);

// The folder of the skin whose name equals `name` ignoring ASCII case (an
// exact match wins over a case-insensitive one); empty when there is none or
// the name is not a plain skin name.
std::filesystem::path findSkinFolder(const std::vector<std::filesystem::path>& folders, std::string_view name);

}  // namespace qx17
