#pragma once
// The texts of the sub-dialogs: the key, combo, fire-key, multimedia,
// Windows-function, macro-key, delay and skin dialogs. Each dialog picks its
// texts with the same language rule as the main window (languageFromCode).
// The load-failure captions are the same in every language. Key names, the
// modifier names and the fire-key list are data of buttons/KeyTables.h.

#include "ui/UiTexts.h"

#include <array>
#include <string_view>

namespace qx17 {

// A dialog whose background image cannot be loaded shows a message box with
// this text and the dialog's load-failure caption.
constexpr std::string_view kDialogLoadFailureText = "error";

// OK and Cancel of every sub-dialog.
struct DialogButtonTexts {
    std::string_view ok, cancel;
};

struct SingleKeyDialogTexts {
    DialogButtonTexts buttons;
    std::string_view prompt;
    std::string_view loadFailureCaption;
};

// The combo-key dialog's field labels are part of its background image.
struct ComboKeyDialogTexts {
    DialogButtonTexts buttons;
    std::string_view loadFailureCaption;
};

struct FireKeyDialogTexts {
    DialogButtonTexts buttons;
    std::string_view speedLabel, countLabel, speedExplanation, countExplanation;
    std::string_view heading;  // kept with the texts, never drawn
    std::string_view loadFailureCaption;
};

constexpr std::size_t kMultimediaEntryCount = 7;
constexpr std::size_t kWindowsFunctionEntryCount = 11;

// List entries by position; the position selects the key's usage (ButtonCodes.h).
struct MultimediaDialogTexts {
    DialogButtonTexts buttons;
    std::array<std::string_view, kMultimediaEntryCount> entries;
    std::string_view loadFailureCaption;
};

struct WindowsFunctionDialogTexts {
    DialogButtonTexts buttons;
    std::array<std::string_view, kWindowsFunctionEntryCount> entries;
    std::string_view loadFailureCaption;
};

struct MacroKeyDialogTexts {
    DialogButtonTexts buttons;
    std::array<std::string_view, 3> repeatModes;  // repeat modes 1..3
    std::string_view prompt;
    std::string_view loadFailureCaption;
};

struct DelayDialogTexts {
    DialogButtonTexts buttons;
    std::string_view prompt, rangeHint;
    std::string_view loadFailureCaption;
};

struct SkinsDialogTexts {
    DialogButtonTexts buttons;
    std::string_view colorPrompt;
    std::string_view loadFailureCaption;
};

const SingleKeyDialogTexts& singleKeyDialogTexts(Language language);
const ComboKeyDialogTexts& comboKeyDialogTexts(Language language);
const FireKeyDialogTexts& fireKeyDialogTexts(Language language);
const MultimediaDialogTexts& multimediaDialogTexts(Language language);
const WindowsFunctionDialogTexts& windowsFunctionDialogTexts(Language language);
const MacroKeyDialogTexts& macroKeyDialogTexts(Language language);
const DelayDialogTexts& delayDialogTexts(Language language);
const SkinsDialogTexts& skinsDialogTexts(Language language);

}  // namespace qx17
