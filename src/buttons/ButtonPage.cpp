#include "buttons/ButtonPage.h"

#include "buttons/ButtonLabels.h"
#include "buttons/KeyTables.h"
#include "common/MessageSink.h"
#include "ui/UiTexts.h"

#include <algorithm>

namespace qx17 {
namespace {

constexpr std::uint8_t kShiftKind = static_cast<std::uint8_t>(FunctionKind::Shift);
constexpr std::uint8_t kLeftClickKind = static_cast<std::uint8_t>(FunctionKind::LeftClick);
constexpr std::uint8_t kMinFireSpeed = 5;

std::size_t at(int slot) { return static_cast<std::size_t>(slot); }

KeyColumnChange boxChanged(int slot) { return {1u << slot, false}; }

} // namespace

ButtonPage::ButtonPage(SettingsRecord& record, Labels& labels, const UiTexts& texts, AssignmentDialogs& dialogs,
                       MessageSink& messages)
    : m_record(record), m_labels(labels), m_texts(texts), m_dialogs(dialogs), m_messages(messages) {}

int ButtonPage::shownConfig() const { return m_record.shownKeyConfig == 0 ? 1 : 2; }

const std::string& ButtonPage::label(int slot) const {
    return m_labels[labelIndex(shownConfig(), std::clamp(slot, 0, static_cast<int>(kButtonSlots) - 1))];
}

void ButtonPage::closeLists() {
    m_openList.reset();
    m_dpiSubListOpen = false;
}

bool ButtonPage::leftClickGuardRefuses(int slot) const {
    // With a view value other than 0 or 1 (a damaged file) the guard stays out of the way.
    if (m_record.shownKeyConfig > 1) return false;
    const KeyConfig& config = m_record.keyConfig(shownConfig());
    if (config.functionKind[at(slot)] != kLeftClickKind) return false;
    for (int other = 0; other < static_cast<int>(kButtonSlots); ++other)
        if (other != slot && config.functionKind[at(other)] == kLeftClickKind) return false;
    return true;
}

KeyColumnChange ButtonPage::clickBox(int slot) {
    if (slot < 0 || slot >= kButtonBoxes) return {};
    if (m_openList == slot) {
        closeLists();
        return {};
    }
    closeLists();
    // The only left click may not be given away: its list does not open.
    if (leftClickGuardRefuses(slot)) {
        m_messages.show({std::string(m_texts.leftKeyMustBeSelected), "Warning", MessageKind::Warning});
        return {};
    }
    m_openList = slot;
    return {};
}

void ButtonPage::hoverFunction(int position) {
    if (!m_openList || position < 0) return;
    m_dpiSubListOpen = position == static_cast<int>(FunctionKind::DpiSwitch);
}

KeyColumnChange ButtonPage::chooseFunction(int position) {
    if (!m_openList || position < 0 || position >= kFunctionKindCount) return {};
    const int slot = *m_openList;
    const auto kind = static_cast<FunctionKind>(position);
    // "DPI Switch" itself chooses nothing: the action comes from the sub-list.
    if (kind == FunctionKind::DpiSwitch) return {};

    KeyConfig& shownKeys = shown();
    if (kind == FunctionKind::Shift) {
        closeLists();
        // One "Shift" per configuration among the buttons the mouse knows.
        const auto begin = shownKeys.functionKind.begin();
        if (std::find(begin, begin + kSentButtonSlots, kShiftKind) != begin + kSentButtonSlots) return {};
        // A shift button shifts in both configurations, so it holds the slot in both.
        shownKeys.functionKind[at(slot)] = kShiftKind;
        other().functionKind[at(slot)] = kShiftKind;
        labelOf(1, slot) = std::string(m_texts.shift);
        labelOf(2, slot) = std::string(m_texts.shift);
        return boxChanged(slot);
    }

    std::string label;
    if (position >= static_cast<int>(FunctionKind::Windows) && position <= static_cast<int>(FunctionKind::MacroKey)) {
        auto fromDialog = runDialog(position, shownKeys, slot);
        if (!fromDialog) {
            closeLists();
            return {};
        }
        label = std::move(*fromDialog);
    } else {
        label = std::string(functionListText(m_texts, kind));
    }
    labelOf(shownConfig(), slot) = label;

    // A slot that held "Shift" held it in both configurations: both get the new function.
    const bool wasShift = shownKeys.functionKind[at(slot)] == kShiftKind;
    shownKeys.functionKind[at(slot)] = static_cast<std::uint8_t>(position);
    if (wasShift) {
        KeyConfig& otherKeys = other();
        otherKeys.functionKind[at(slot)] = static_cast<std::uint8_t>(position);
        labelOf(otherConfig(), slot) = label;
        // The other configuration's label now names the dialog's choice; its
        // details must say the same, or the mouse would do something else there.
        copyDialogFields(kind, shownKeys, otherKeys, slot);
    }
    closeLists();
    return boxChanged(slot);
}

KeyColumnChange ButtonPage::chooseDpiAction(int position) {
    if (!m_openList || !m_dpiSubListOpen || position < 0 || position >= static_cast<int>(kDpiActionTexts.size()))
        return {};
    const int slot = *m_openList;
    closeLists();
    labelOf(shownConfig(), slot) = std::string(kDpiActionTexts[at(position)]);
    shown().functionKind[at(slot)] = static_cast<std::uint8_t>(FunctionKind::DpiSwitch);
    m_record.dpiAction(shownConfig())[at(slot)] = static_cast<std::uint8_t>(position + 1);
    return boxChanged(slot);
}

KeyColumnChange ButtonPage::showKeyConfig(int which) {
    m_record.shownKeyConfig = which == 0 ? 0 : 1;
    return {KeyColumnChange::kAllBoxes, true};
}

KeyColumnChange ButtonPage::restoreDefaults() {
    resetButtonAssignments(m_record);
    const auto defaults = defaultButtonLabels(m_texts);
    for (int slot = 0; slot < static_cast<int>(kButtonSlots); ++slot) {
        labelOf(1, slot) = std::string(defaults[at(slot)]);
        labelOf(2, slot) = std::string(defaults[at(slot)]);
    }
    return {KeyColumnChange::kAllBoxes, false};
}

std::optional<std::string> ButtonPage::runDialog(int position, KeyConfig& config, int slot) {
    const std::size_t s = at(slot);
    const auto kind = static_cast<FunctionKind>(position);
    // A position outside the dialog's list (a faulty dialog) is taken as Cancel,
    // so no byte outside the tables is stored.
    switch (kind) {
        case FunctionKind::Windows: {
            auto choice = m_dialogs.chooseWindowsFunction();
            if (!choice || choice->position < 0 || choice->position >= kWindowsFunctionEntries) return std::nullopt;
            config.windowsIndex[s] = static_cast<std::uint8_t>(choice->position);
            config.windowsCode[s] = windowsFunctionCodeAt(choice->position);
            config.windowsClass[s] = windowsFunctionClassAt(choice->position);
            return choice->text;
        }
        case FunctionKind::Multimedia: {
            auto choice = m_dialogs.chooseMultimediaKey();
            if (!choice || choice->position < 0 || choice->position >= kMultimediaEntries) return std::nullopt;
            config.mediaIndex[s] = static_cast<std::uint8_t>(choice->position);
            config.mediaCode[s] = static_cast<std::uint8_t>(multimediaUsageAt(choice->position) & 0xFF);
            return labelWithDetail(m_texts, kind, choice->text);
        }
        case FunctionKind::FireKey: {
            auto choice = m_dialogs.chooseFireKey();
            if (!choice || choice->position < 0 || choice->position >= static_cast<int>(fireKeyList().size()))
                return std::nullopt;
            config.fireKeyIndex[s] = static_cast<std::uint8_t>(choice->position);
            config.fireKeyCode[s] = fireKeyCodeAt(choice->position);
            config.fireKeySpeed[s] = std::max(choice->speed, kMinFireSpeed);
            config.fireKeyTimes[s] = choice->count;
            return labelWithDetail(m_texts, kind, choice->keyText);
        }
        case FunctionKind::SingleKey: {
            auto choice = m_dialogs.chooseSingleKey();
            if (!choice) return std::nullopt;
            config.singleKeyCode[s] = keyUsageOfName(choice->keyName);
            return labelWithDetail(m_texts, kind, choice->keyName);
        }
        case FunctionKind::ComboKey: {
            auto choice = m_dialogs.chooseComboKey();
            if (!choice) return std::nullopt;
            config.comboModifier[s] = modifierBitOfName(choice->modifierName);
            config.comboKey1[s] = keyUsageOfName(choice->key1Name);
            config.comboKey2[s] = keyUsageOfName(choice->key2Name);
            return labelWithDetail(m_texts, kind,
                                   comboKeyText(choice->modifierName, choice->key1Name, choice->key2Name));
        }
        case FunctionKind::MacroKey: {
            auto choice = m_dialogs.chooseMacroKey();
            if (!choice || choice->macroIndex < 0 || choice->macroIndex >= static_cast<int>(kMacroSlots) ||
                choice->repeatMode < 1 || choice->repeatMode > kMacroRepeatModeCount)
                return std::nullopt;
            config.macroNumber[s] = static_cast<std::uint8_t>(choice->macroIndex);
            config.macroRepeatMode[s] = static_cast<std::uint8_t>(choice->repeatMode - 1);
            return labelWithDetail(m_texts, kind, choice->macroName);
        }
        default: return std::nullopt;
    }
}

void ButtonPage::copyDialogFields(FunctionKind kind, const KeyConfig& from, KeyConfig& to, int slot) {
    const std::size_t s = at(slot);
    switch (kind) {
        case FunctionKind::Windows:
            to.windowsIndex[s] = from.windowsIndex[s];
            to.windowsCode[s] = from.windowsCode[s];
            to.windowsClass[s] = from.windowsClass[s];
            break;
        case FunctionKind::Multimedia:
            to.mediaIndex[s] = from.mediaIndex[s];
            to.mediaCode[s] = from.mediaCode[s];
            break;
        case FunctionKind::FireKey:
            to.fireKeyIndex[s] = from.fireKeyIndex[s];
            to.fireKeyCode[s] = from.fireKeyCode[s];
            to.fireKeySpeed[s] = from.fireKeySpeed[s];
            to.fireKeyTimes[s] = from.fireKeyTimes[s];
            break;
        case FunctionKind::SingleKey: to.singleKeyCode[s] = from.singleKeyCode[s]; break;
        case FunctionKind::ComboKey:
            to.comboModifier[s] = from.comboModifier[s];
            to.comboKey1[s] = from.comboKey1[s];
            to.comboKey2[s] = from.comboKey2[s];
            break;
        case FunctionKind::MacroKey:
            to.macroNumber[s] = from.macroNumber[s];
            to.macroRepeatMode[s] = from.macroRepeatMode[s];
            break;
        default: break;
    }
}

} // namespace qx17
