#pragma once
// What a new settings folder starts with. Built from code so the factory
// state is readable and reviewable, not a binary blob.

#include "common/AtomicFile.h"
#include "settings/SettingsRecord.h"

#include <string>

namespace qx17 {

// Default buttons and pointer settings, 1000 Hz, four enabled DPI stages with
// distinct levels and colours, breathing lighting.
SettingsRecord factoryRecord();

// config.bin with the first-run flag 0, so the first start writes the labels.
Bytes factoryConfigFile();

// str.ini with the "Skins" section only: English, the "Default" skin and a
// light text colour that reads well on the dark skin.
std::string factoryLabelFile();

}  // namespace qx17
