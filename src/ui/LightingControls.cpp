#include "ui/LightingControls.h"

namespace qx17 {
namespace {

constexpr int kStandard = static_cast<int>(LedMode::Standard);
// Standard has one effect only; its byte is kept at that value (it is not sent).
constexpr std::uint8_t kStandardEffect = 1;

} // namespace

std::vector<std::string_view> LightingControls::entries(LightingList list) const {
    switch (list) {
        case LightingList::Mode: {
            const auto names = ledModeListTexts(m_texts);
            return {names.begin(), names.end()};
        }
        case LightingList::Parameter: {
            const auto items = ledParamList(mode());
            return {items.begin(), items.end()};
        }
        case LightingList::Effect: {
            const LedEffectChoices choices = ledEffectChoices(m_texts, mode());
            return {choices.texts.begin(), choices.texts.begin() + choices.count};
        }
    }
    return {};
}

bool LightingControls::clickHeader(LightingList list) {
    bool& open = m_open[index(list)];
    if (open) {
        open = false;
        return false;
    }
    if (list == LightingList::Effect && mode() == kStandard) {
        m_record.ledEffect[0] = kStandardEffect;
        return true;
    }
    // Without a lighting mode there is no parameter to store, so no list to offer.
    if (list == LightingList::Parameter && !modeHasParameters()) return false;
    open = !entries(list).empty();
    return false;
}

bool LightingControls::choose(LightingList list, int item) {
    if (!isOpen(list)) return false;
    const int count = static_cast<int>(entries(list).size());
    if (item < 0 || item >= count) return false;
    close(list);
    switch (list) {
        case LightingList::Mode:
            m_record.ledMode = static_cast<std::uint8_t>(item + 1);
            if (mode() == kStandard) m_record.ledEffect[0] = kStandardEffect;
            return true;
        case LightingList::Parameter:
            if (!modeHasParameters()) return false;
            m_record.ledParam[static_cast<std::size_t>(mode() - 1)] = static_cast<std::uint8_t>(item);
            return true;
        case LightingList::Effect: {
            const LedEffectChoices choices = ledEffectChoices(m_texts, mode());
            m_record.ledEffect[static_cast<std::size_t>(mode() - 1)] =
                static_cast<std::uint8_t>(choices.firstValue + item);
            return true;
        }
    }
    return false;
}

} // namespace qx17
