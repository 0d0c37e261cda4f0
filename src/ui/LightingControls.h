#pragma once
// The three lighting drop-downs of the Basic page without their drawing:
// which list is open, what it offers for the stored mode, which bytes a choice
// writes, and the three texts shown beside the lists.

#include "settings/SettingsRecord.h"
#include "ui/LightingTexts.h"

#include <array>
#include <string_view>
#include <vector>

namespace qx17 {

struct UiTexts;

enum class LightingList { Mode = 0, Parameter = 1, Effect = 2 };
constexpr int kLightingLists = 3;

class LightingControls {
public:
    LightingControls(SettingsRecord& record, const UiTexts& texts) : m_record(record), m_texts(texts) {}

    bool isOpen(LightingList list) const { return m_open[index(list)]; }
    // The entries of a list for the stored mode.
    std::vector<std::string_view> entries(LightingList list) const;
    // The texts beside the lists: mode name, and that mode's parameter and effect.
    LightingDisplay display() const { return lightingDisplay(m_texts, m_record); }

    // A click on a list's header: closes the list when it is open, otherwise
    // opens it when the mode offers one. True when the texts changed (the
    // Standard effect, which has no list).
    bool clickHeader(LightingList list);
    // Item `item` of an open list chosen: stores it and closes the list. True
    // when the choice was taken (the texts must be redrawn).
    bool choose(LightingList list, int item);
    void close(LightingList list) { m_open[index(list)] = false; }
    void closeAll() { m_open = {}; }

private:
    static std::size_t index(LightingList list) { return static_cast<std::size_t>(list); }
    int mode() const { return m_record.ledMode; }
    bool modeHasParameters() const { return mode() >= 1 && mode() <= 3; }

    SettingsRecord& m_record;
    const UiTexts& m_texts;
    std::array<bool, kLightingLists> m_open{};
};

}  // namespace qx17
