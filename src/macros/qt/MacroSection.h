#pragma once
// The macro section of the "Advanced Settings" page: a thin view over the
// MacroEditor and the MacroRecorder. The section's child controls (macro
// list, event list, name and loop-count boxes, mouse-event selector and its
// list) exist only while the page is shown; the editor and the recorder live
// as long as the window, so the last pressed key survives from one recording
// to the next.
//
// While a recording runs, an application event filter turns the key presses
// and releases that reach the main window into recorder events, named by the
// layout-independent key naming, and swallows every press before any other
// handling, so typing reaches neither the boxes nor the window.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "macros/KeyRepeatPairing.h"
#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroStore.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainPage.h"
#include "ui/qt/Region.h"

class QKeyEvent;

namespace qx17 {

class KeyNaming;

namespace macrosection {
inline constexpr Region kMacroList = region(skin::advanced::kMacroList);
inline constexpr Region kEventList = region(skin::advanced::kEventList);
inline constexpr Region kNameBox = region(skin::advanced::kNameBox);
inline constexpr Region kLoopBox = region(skin::advanced::kLoopBox);
inline constexpr Region kSelector{735, 402, 839, 416};
// The selector's clickable header is wider than its text.
inline constexpr Region kSelectorHeader = region(skin::advanced::kEventSelector);
inline constexpr Region kMouseEventList{734, 419, 854, 569};
inline constexpr Region kStartRecording = region(skin::advanced::kRecordStart);
inline constexpr Region kStopRecording = region(skin::advanced::kRecordStop);
inline constexpr Region kNewMacro = region(skin::advanced::kMacroButtons[0]);
inline constexpr Region kDeleteMacro = region(skin::advanced::kMacroButtons[1]);
inline constexpr Region kConfirmMacro = region(skin::advanced::kMacroButtons[2]);

inline constexpr Region kMacroSettingHeading = region(skin::advanced::kMacroHeading);
inline constexpr Region kSelectMacroHeading = region(skin::advanced::kMacroColumns[0]);
inline constexpr Region kKeyPressSequenceHeading = region(skin::advanced::kMacroColumns[1]);
inline constexpr Region kRecordOptionHeading = region(skin::advanced::kMacroColumns[2]);
inline constexpr Region kStartRecordingLabel{765, 227, 874, 260};
inline constexpr Region kStopRecordingLabel{765, 263, 874, 296};
inline constexpr Region kMacroNameLabel{735, 302, 874, 322};
inline constexpr Region kLoopTimesLabel{735, 342, 874, 362};
inline constexpr Region kInsertMouseEventLabel{735, 382, 874, 402};
}  // namespace macrosection

class MacroSection final : public QObject {
    Q_OBJECT
public:
    MacroSection(PageHost& host, std::filesystem::path recordIni, const KeyNaming& naming);
    ~MacroSection() override;

    void paint(CMemDC& dc);
    std::vector<SkinButton> hoverButtons() const;
    // Closes the mouse-event list when the click misses it and its header.
    void closeListOnClickOutside(QPoint point);
    // The section's own regions, except the selector header.
    bool click(QPoint point);
    // The selector header opens or closes the mouse-event list.
    bool clickSelectorHeader(QPoint point);

    // Builds the section from record.ini; leaving the page tears it down and
    // ends a recording silently.
    void createControls();
    void destroyControls();

    // Null until the page is first shown.
    MacroEditor* editor() { return m_editor.get(); }
    MacroRecorder* recorder() { return m_recorder.get(); }

    // The controls while the page is shown (null otherwise).
    QListWidget* macroList() const { return m_macroList; }
    QListWidget* eventList() const { return m_eventList; }
    QLineEdit* nameBox() const { return m_nameBox; }
    QLineEdit* loopBox() const { return m_loopBox; }
    QLabel* selector() const { return m_selector; }
    DropDownList* mouseEventList() const { return m_mouseEventList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureModel();
    // Shows the editor's state in the controls.
    void refresh();
    void syncMouseEventList();
    void editDelay();
    void openLineMenu(QPoint globalPos);
    void nameEdited(const QString& text);
    void startRecording();
    bool keyEventOfWindow(QObject* watched) const;

    static KeyStroke strokeOf(const QKeyEvent& key, bool release);
    // Records a release the key-repeat pairing held back, while recording.
    void flushWaitingRelease();
    void recordKey(const KeyStroke& stroke);

    PageHost& m_host;
    const KeyNaming& m_naming;
    MacroStore m_store;
    std::unique_ptr<MacroEditor> m_editor;
    std::unique_ptr<MacroRecorder> m_recorder;
    bool m_refreshing = false;
    KeyRepeatPairing m_repeatPairing;
    // Ends the wait of a release held back by the pairing.
    QTimer m_releaseTimer;

    QPointer<QListWidget> m_macroList;
    QPointer<QListWidget> m_eventList;
    QPointer<QLineEdit> m_nameBox;
    QPointer<QLineEdit> m_loopBox;
    QPointer<QLabel> m_selector;
    QPointer<DropDownList> m_mouseEventList;
};

}  // namespace qx17
