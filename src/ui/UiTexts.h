#pragma once
// Every interface text of the program, in the four interface languages.
// The language is chosen once at start from str.ini ("Skins"/"Lan") and the
// whole table is swapped at once; nothing falls back per entry.
//
// The sub-dialogs' texts are in DialogTexts.h, texts that are the same in every
// language in FixedTexts.h, the DPI scales and lighting value lists in DpiScale.h.
// Key names (including the fire-key list and modifier names) are data of the
// key tables, buttons/KeyTables.h; the DPI sub-list texts (kDpiActionTexts) sit
// with the DPI actions in buttons/ButtonCodes.h, and so does the function list
// in kind order (functionListTexts).

#include <array>
#include <cstddef>
#include <string_view>

namespace qx17 {

enum class Language { English, SimplifiedChinese, TraditionalChinese, Russian };

// "CHS", "CHT" and "RUS" (exact, case-sensitive) select those languages;
// anything else, the empty text included, selects English.
Language languageFromCode(std::string_view languageCode);

// The code that selects a language: "EN", "CHS", "CHT" or "RUS".
std::string_view languageCode(Language language);

constexpr std::size_t kUiTextCount = 83;

// The main window's texts (83 entries). Members are named after the English form.
struct UiTexts {
    // Pages and bottom buttons
    std::string_view basicSettings, advancedSettings, ok, apply, cancel, webAddress;
    // Button assignment
    std::string_view keySetting, leftClick, rightClick, midClick, forward, backward, tripleClick, dpiSwitch,
        reportRateSwitch, shift, rgbOnOff, windows, multimedia, fireKey, singleKey, comboKey, macroKey, keyOff,
        leftKeyMustBeSelected, keyDefault;
    std::array<std::string_view, 4> keyConfiguration;  // "Key Configuration 1" .. "4"
    // Report rate, DPI and lighting
    std::string_view reportRateSetting, dpiSetting, dpiEffect, mode, parameter, effect, off, standard, respiration,
        neon, nonDisplay, rgbEffect, rgbFlash, rgbFixedOn;
    // Notices of the notification area
    std::array<std::string_view, 4> switchReportRate;  // 1000, 500, 250, 125 Hz
    std::array<std::string_view, 4> switchDpiStage;    // first .. fourth stage (English ends with a blank)
    std::array<std::string_view, 4> switchKeyMatrix;   // key matrix 1 .. 4
    std::string_view switchMacroKey, exit, mouseNotDetected, mouseDetected;
    // Pointer settings
    std::string_view mouseSpeed, scrollingSpeed, doubleClickSpeed, enhancePointerPrecision, scrollOneScreen,
        pointerDefault;
    // Macro editor
    std::string_view macroSetting, selectMacro, keyPressSequence, recordOption, macroName, startRecording,
        stopRecording, loopTimes, insertMouseEvent, newMacro, deleteMacro, confirm, macroNameBlank, macroNameExists,
        pressCtrlBreakToStop, notRecordingWarning;
    // The str.ini section that holds this language's button labels ("Setting-EN" ...)
    std::string_view languageSection;

    // All entries in declaration order, for code that walks the whole table.
    std::array<std::string_view, kUiTextCount> entries() const;
};

const UiTexts& uiTexts(Language language);

// The few main-window texts that are not in UiTexts: only the Russian interface
// has its own forms, the Chinese ones show the English.
struct ViewButtonTexts {
    std::string_view modeA, modeB;   // key configuration view buttons
    std::string_view color, select;  // captions beside the DPI colour swatches and tick boxes
};

const ViewButtonTexts& viewButtonTexts(Language language);

}  // namespace qx17
