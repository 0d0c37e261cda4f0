/*
 * Keeps the open or closed state of the three lighting lists and turns choices into record writes
 * through the editing rules, where an empty result counts as accepted. The entries are rebuilt
 * from the stored mode on every call, so entries, clickHeader and choose always agree with the
 * record at that moment.
 */
#include "ui/LightingControls.h"

#include "edit/EditRules.h"

namespace qx17 {
namespace {

constexpr int kStandard = static_cast<int>(LedMode::Standard);
// Standard has one effect only; its byte is kept at that value (it is not sent).
constexpr std::uint8_t kStandardEffect = 1;

}  // namespace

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
    // Standard has no effect list: a click stores effect 1 directly and reports the texts as
    // changed, without opening anything.
    if (list == LightingList::Effect && mode() == kStandard) {
        setLedEffect(m_record, kStandard, kStandardEffect);
        return true;
    }
    // Without a lighting mode there is no parameter to store, so no list to offer.
    if (list == LightingList::Parameter && !modeHasParameters()) return false;
    // A list with no entries stays closed, for example the Effect list while the mode is 0.
    open = !entries(list).empty();
    return false;
}

bool LightingControls::choose(LightingList list, int item) {
    if (!isOpen(list)) return false;
    // The count is taken from the still-open list for the current mode before it is closed, so the
    // range check matches what was shown.
    const int count = static_cast<int>(entries(list).size());
    if (item < 0 || item >= count) return false;
    close(list);
    switch (list) {
        // Item i stores mode i + 1, so item 0 stores Standard (1); Off (0) is never offered.
        case LightingList::Mode: return setLedMode(m_record, item + 1).empty();
        case LightingList::Parameter: return modeHasParameters() && setLedParam(m_record, mode(), item).empty();
        case LightingList::Effect:
            // Example: in Neon the first value is 2, so item 1 stores effect 3.
            return setLedEffect(m_record, mode(), ledEffectChoices(m_texts, mode()).firstValue + item).empty();
    }
    return false;
}

}  // namespace qx17
