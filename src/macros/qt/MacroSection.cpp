/*
 * Runs the macro page of the main window. On first use it builds a MacroEditor over the MacroStore
 * and a MacroRecorder driven by that editor. It creates the page's list boxes, edit boxes and
 * selector label on the host widget, and refresh mirrors the editor's state into them whenever the
 * editor reports a change. User actions on the controls go to the editor, and the host is told
 * whenever one of them may have written record.ini. While recording, an application-wide event
 * filter swallows the window's key presses, and m_repeatPairing with a single-shot timer pairs
 * presses and releases before each key reaches the recorder.
 */
#include "macros/qt/MacroSection.h"
#include "ui/FixedTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QWindow>
#include <functional>

#include "buttons/KeyNaming.h"
#include "macros/DelayDialog.h"
#include "skins/qt/SkinText.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/ControlColors.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainWindowRegions.h"

namespace qx17 {

using namespace macrosection;
using mainwindow::kTextButtonNormal;
using mainwindow::kTextButtonOver;

namespace {

// The longest macro name the file keeps whole (a 32-character buffer with its terminator).
constexpr int kMaxNameLength = 31;

// A list box of the section. The event list selects the entry under the
// pointer as it moves, so the line under the pointer is the one a right
// click deletes, a double click edits and a mouse event follows.
class SectionListBox final : public QListWidget {
public:
    // Single selection, no frame, no horizontal scroll bar and scrolling by whole items keep one
    // uniform row per entry inside the skin's region.
    SectionListBox(QWidget* parent, const Region& rect, const QFont& font, const QPalette& palette)
        : QListWidget(parent) {
        setFrameShape(QFrame::NoFrame);
        setFont(font);
        setPalette(palette);
        setAutoFillBackground(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setUniformItemSizes(true);
        setGeometry(rect.rect());
    }

    // Each hook is optional: when one is unset, its event falls through to QListWidget's own
    // handling.
    std::function<void(int)> hovered;        // the row under the pointer
    std::function<void(QPoint)> rightPress;  // global position of a right button press
    std::function<void()> doubleClicked;

protected:
    // With a hover hook set, every move is consumed, so QListWidget's drag selection never runs; a
    // position below the last row reports nothing.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (hovered) {
            const QModelIndex index = indexAt(event->position().toPoint());
            if (index.isValid()) hovered(index.row());
            event->accept();
            return;
        }
        QListWidget::mouseMoveEvent(event);
    }
    // A right press reaches only the hook and never changes the selection itself; the row it acts
    // on is the one hover has already selected.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton && rightPress) {
            rightPress(event->globalPosition().toPoint());
            event->accept();
            return;
        }
        QListWidget::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && doubleClicked) {
            doubleClicked();
            event->accept();
            return;
        }
        QListWidget::mouseDoubleClickEvent(event);
    }
};

// With no frame and zero text margins, the centred text sits on the box region drawn by the skin.
QLineEdit* makeBox(QWidget* parent, const Region& rect, const QFont& font, const QPalette& palette) {
    auto* box = new QLineEdit(parent);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(font);
    box->setPalette(palette);
    box->setTextMargins(0, 0, 0, 0);
    box->setGeometry(rect.rect());
    return box;
}

// Makes the list show `texts`, touching only the entries that changed, so a
// recorded keystroke costs two appended rows, not a refill.
void showEntries(QListWidget& list, const std::vector<std::string>& texts) {
    // For example, with 5 rows shown and 7 texts wanted, the 5 rows are compared and 2 are
    // appended; with 7 shown and 5 wanted, the last 2 are deleted from the end first.
    const int wanted = static_cast<int>(texts.size());
    while (list.count() > wanted) delete list.takeItem(list.count() - 1);
    for (int row = 0; row < wanted; ++row) {
        const QString text = QString::fromStdString(texts[static_cast<std::size_t>(row)]);
        if (row < list.count()) {
            if (list.item(row)->text() != text) list.item(row)->setText(text);
        } else {
            list.addItem(text);
        }
    }
}

void showRow(QListWidget& list, int row) {
    // A row out of range, such as -1 for no selection, clears both the current row and the
    // selection; setCurrentRow is only called when the row differs.
    if (row >= 0 && row < list.count()) {
        if (list.currentRow() != row) list.setCurrentRow(row);
        list.scrollToItem(list.item(row));
    } else {
        list.setCurrentRow(-1);
        list.clearSelection();
    }
}

void setBoxText(QLineEdit& box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // The text is only set when it differs, so a box whose text is already right keeps its cursor
    // position.
    if (box.text() != shown) box.setText(shown);
}

}  // namespace

MacroSection::MacroSection(PageHost& host, std::filesystem::path recordIni, const KeyNaming& naming)
    : m_host(host), m_naming(naming), m_store(std::move(recordIni)) {
    // A release held back by the pairing waits at most KeyRepeatPairing::kWaitMs; when the timer
    // fires, flushWaitingRelease records it.
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(KeyRepeatPairing::kWaitMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &MacroSection::flushWaitingRelease);
}

MacroSection::~MacroSection() { destroyControls(); }

void MacroSection::ensureModel() {
    if (m_editor) return;
    // Built on the first show, once the window knows its language.
    const UiTexts& texts = *m_host.style().texts;
    // The recorder is given the editor by reference, so the editor must be built first and must
    // outlive it.
    m_editor = std::make_unique<MacroEditor>(m_store, m_host.settings().record, m_host.messages(), texts);
    m_recorder = std::make_unique<MacroRecorder>(*m_editor, m_host.messages(), texts);
    // An empty title puts the program name back on the window.
    m_recorder->setTitleCallback([this](std::string_view title) {
        m_host.hostWidget()->setWindowTitle(qs(title.empty() ? kProgramName : title));
    });
    // Every change the editor reports may have written record.ini (the
    // first macro's loop count is written back when the list is built).
    m_editor->setChangedCallback([this] {
        refresh();
        m_host.settingsFilesWritten();
    });
}

// ---------------------------------------------------------------------------
// Drawing

void MacroSection::paint(CMemDC& dc) {
    // Headings are centred and labels left-aligned within their skin regions; all of them use the
    // normal font and the skin's text colour.
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const QFont& font = style.fonts.normal;
    const QColor& colour = style.textColor;
    for (const auto& [rect, text] :
         {std::pair{kMacroSettingHeading, texts.macroSetting}, std::pair{kSelectMacroHeading, texts.selectMacro},
          std::pair{kKeyPressSequenceHeading, texts.keyPressSequence},
          std::pair{kRecordOptionHeading, texts.recordOption}})
        drawSkinText(dc, rect, qs(text), TextAlign::Centre, font, colour);
    for (const auto& [rect, text] :
         {std::pair{kMacroNameLabel, texts.macroName}, std::pair{kLoopTimesLabel, texts.loopTimes},
          std::pair{kInsertMouseEventLabel, texts.insertMouseEvent}})
        drawSkinText(dc, rect, qs(text), TextAlign::Left, font, colour);
    // The two recording captions may wrap; the wrapped block is centred vertically.
    if (QPainter* painter = dc.painter()) {
        painter->setFont(font);
        painter->setPen(colour);
        for (const auto& [rect, text] : {std::pair{kStartRecordingLabel, texts.startRecording},
                                         std::pair{kStopRecordingLabel, texts.stopRecording}}) {
            // The clip keeps wrapped text inside its own region and is turned off again so later
            // drawing is not cut; markDrawn records the region with dc.
            painter->setClipRect(rect.rect());
            painter->drawText(rect.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, qs(text));
            painter->setClipping(false);
            dc.markDrawn(rect.rect());
        }
    }
    for (const SkinButton& button : hoverButtons()) drawSkinButton(dc, style, button, false);
}

// click tests the same three regions, kNewMacro, kDeleteMacro and kConfirmMacro, so these drawn
// buttons and the clickable areas match.
std::vector<SkinButton> MacroSection::hoverButtons() const {
    const UiTexts& texts = *m_host.style().texts;
    return {{kNewMacro, kTextButtonNormal, kTextButtonOver, qs(texts.newMacro)},
            {kDeleteMacro, kTextButtonNormal, kTextButtonOver, qs(texts.deleteMacro)},
            {kConfirmMacro, kTextButtonNormal, kTextButtonOver, qs(texts.confirm)}};
}

// ---------------------------------------------------------------------------
// Clicks on the page

void MacroSection::closeListOnClickOutside(QPoint point) {
    // A click on the selector header or inside the drop-down leaves the list open; the header's
    // own click toggles it through clickSelectorHeader.
    if (!m_editor || !m_editor->mouseEventListOpen()) return;
    if (kSelectorHeader.contains(point) || kMouseEventList.contains(point)) return;
    m_editor->closeMouseEventList();
}

bool MacroSection::click(QPoint point) {
    // Nothing is handled until ensureModel has built the editor and createControls the lists.
    if (!m_editor || !m_macroList) return false;
    if (kStartRecording.contains(point)) {
        startRecording();
        return true;
    }
    if (kStopRecording.contains(point)) {
        // A release still held back by the pairing is recorded before the recorder stops, so the
        // last key is not lost.
        flushWaitingRelease();
        m_recorder->stop();
        return true;
    }
    if (kNewMacro.contains(point)) {
        m_editor->newMacro();
        return true;
    }
    if (kDeleteMacro.contains(point)) {
        // Deleting and confirming may write record.ini, so the host is told right after either
        // one.
        m_editor->deleteMacro();
        m_host.settingsFilesWritten();
        return true;
    }
    if (kConfirmMacro.contains(point)) {
        m_editor->confirm();
        m_host.settingsFilesWritten();
        return true;
    }
    return false;
}

bool MacroSection::clickSelectorHeader(QPoint point) {
    if (!m_editor || !m_macroList || !kSelectorHeader.contains(point)) return false;
    m_editor->toggleMouseEventList();
    return true;
}

void MacroSection::startRecording() {
    // Pairing state and the timer of an earlier recording are cleared before a new recording
    // starts.
    m_repeatPairing.reset();
    m_releaseTimer.stop();
    m_recorder->start();
}

// ---------------------------------------------------------------------------
// The controls

void MacroSection::createControls() {
    // The controls are made anew on each call: any earlier ones are destroyed first, and
    // m_editor->build() runs last, once every control exists for refresh to fill.
    ensureModel();
    destroyControls();
    QWidget* parent = m_host.hostWidget();
    SkinStyle& style = m_host.style();
    const QFont& font = style.fonts.normal;
    const QPalette listPalette = controlPalette(ControlKind::MacroList, style.textColor);
    const QPalette editPalette = controlPalette(ControlKind::Edit, style.textColor);

    auto* macroList = new SectionListBox(parent, kMacroList, font, listPalette);
    connect(macroList, &QListWidget::currentRowChanged, this, [this](int row) {
        // While m_refreshing is set the change comes from refresh itself and is ignored; a row of
        // -1 comes when the list is emptied.
        if (m_refreshing || row < 0) return;
        m_editor->selectMacro(row);  // writes the loop count back
        m_host.settingsFilesWritten();
    });
    macroList->setObjectName(QStringLiteral("macroList"));
    m_macroList = macroList;

    auto* eventList = new SectionListBox(parent, kEventList, font, listPalette);
    // Tracking on both the list and its viewport delivers moves with no button held, which the
    // hover hook needs.
    eventList->setMouseTracking(true);
    eventList->viewport()->setMouseTracking(true);
    eventList->hovered = [this](int row) {
        // The editor is only told when the row under the pointer differs from its selected line,
        // not on every pixel of movement within a row.
        if (row != m_editor->selectedLine()) m_editor->selectLine(row);
    };
    eventList->rightPress = [this](QPoint global) { openLineMenu(global); };
    eventList->doubleClicked = [this] { editDelay(); };
    connect(eventList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0 && row != m_editor->selectedLine()) m_editor->selectLine(row);
    });
    eventList->setObjectName(QStringLiteral("eventList"));
    m_eventList = eventList;

    m_nameBox = makeBox(parent, kNameBox, font, editPalette);
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    m_nameBox->setMaxLength(kMaxNameLength);
    connect(m_nameBox, &QLineEdit::textEdited, this, &MacroSection::nameEdited);

    m_loopBox = makeBox(parent, kLoopBox, font, editPalette);
    m_loopBox->setObjectName(QStringLiteral("loopBox"));
    // Only digits can be typed; each edit goes to the editor as text, and the host is told because
    // the loop count may be written.
    m_loopBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_loopBox));
    connect(m_loopBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_refreshing) return;
        m_editor->setLoopBoxText(text.toStdString());
        m_host.settingsFilesWritten();
    });

    m_selector = new QLabel(parent);
    m_selector->setObjectName(QStringLiteral("mouseEventSelector"));
    m_selector->setAlignment(Qt::AlignCenter);
    m_selector->setFont(font);
    m_selector->setPalette(controlPalette(ControlKind::DarkStatic, style.textColor));
    m_selector->setAutoFillBackground(true);
    // Clicks on it belong to the header region of the window.
    m_selector->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selector->setGeometry(kSelector.rect());

    for (QWidget* control : std::initializer_list<QWidget*>{m_macroList, m_eventList, m_nameBox, m_loopBox, m_selector})
        control->show();
    // The filter is installed on the whole application so that key events sent to any widget of
    // the window are seen; destroyControls removes it.
    qApp->installEventFilter(this);
    m_editor->build();
}

void MacroSection::destroyControls() {
    if (!m_macroList) return;
    // The filter, the held release, the timer and a running recording are all ended before the
    // widgets go, so no key event reaches deleted controls.
    qApp->removeEventFilter(this);
    m_repeatPairing.dropWaiting();
    m_releaseTimer.stop();
    if (m_recorder) m_recorder->abort();  // leaving the page ends a recording without a word
    if (m_editor) m_editor->closeMouseEventList();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_mouseEventList, m_macroList, m_eventList, m_nameBox, m_loopBox, m_selector})
        delete control;
}

void MacroSection::refresh() {
    if (!m_macroList) return;
    // m_refreshing is held while the controls are set, so the row signals they emit make no editor
    // call; syncMouseEventList runs after it is cleared.
    m_refreshing = true;
    showEntries(*m_macroList, m_editor->macroNames());
    showRow(*m_macroList, m_editor->selectedMacro());
    showEntries(*m_eventList, m_editor->lines());
    showRow(*m_eventList, m_editor->selectedLine());
    setBoxText(*m_nameBox, m_editor->nameText());
    setBoxText(*m_loopBox, m_editor->loopBoxText());
    m_selector->setText(QString::fromStdString(m_editor->mouseEventText()));
    m_refreshing = false;
    syncMouseEventList();
}

void MacroSection::syncMouseEventList() {
    // The drop-down is only made or removed when the editor's open state and its existence differ,
    // so repeated refreshes neither rebuild it nor close it.
    const bool open = m_editor->mouseEventListOpen();
    if (open == static_cast<bool>(m_mouseEventList)) return;
    if (!open) {
        m_mouseEventList->hide();
        m_mouseEventList->deleteLater();  // it may be the sender of the choice being handled
        m_mouseEventList = nullptr;
        return;
    }
    QStringList entries;
    // The entries come from MacroEditor::kMouseEvents in order, and the chosen text is passed back
    // to the editor as it stands.
    for (std::string_view entry : MacroEditor::kMouseEvents) entries << qs(entry);
    SkinStyle& style = m_host.style();
    m_mouseEventList = new DropDownList(m_host.hostWidget(), kMouseEventList, entries, style.fonts.normal,
                                        controlPalette(ControlKind::DropDownList, style.textColor));
    m_mouseEventList->setObjectName(QStringLiteral("mouseEventList"));
    connect(m_mouseEventList, &DropDownList::chosen, this,
            [this](int, const QString& text) { m_editor->insertMouseEvent(text.toStdString()); });
}

void MacroSection::nameEdited(const QString& text) {
    // The box does not scroll: a name is only as long as fits its width.
    const int room = m_nameBox->contentsRect().width() - 4;
    if (m_nameBox->fontMetrics().horizontalAdvance(text) > room) {
        const int cursor = m_nameBox->cursorPosition();
        m_refreshing = true;
        m_nameBox->setText(QString::fromStdString(m_editor->nameText()));
        m_nameBox->setCursorPosition(std::max(0, cursor - 1));
        m_refreshing = false;
        return;
    }
    m_editor->setNameText(text.toStdString());
}

void MacroSection::editDelay() {
    if (!m_editor->canEditDelay()) return;
    // The selected line is taken before the modal dialog opens, because hovering can change the
    // selection while the dialog is up.
    const int line = m_editor->selectedLine();
    const std::optional<DelayEntry> entry = m_host.delayDialog().askDelay();
    if (!entry || !m_eventList) return;
    // The pointer may have moved while the dialog was up: the line that was
    // double-clicked is the one that changes.
    m_editor->selectLine(line);
    m_editor->editDelay(entry->text);
}

void MacroSection::openLineMenu(QPoint globalPos) {
    QMenu menu(m_host.hostWidget());
    menu.setObjectName(QStringLiteral("MacroList"));
    QAction* remove = menu.addAction(qs(m_host.style().texts->deleteMacro));
    // The line is only deleted when the delete action was chosen and the event list still exists
    // after the modal menu closes.
    if (menu.exec(globalPos) == remove && m_eventList) m_editor->deleteLine();
}

// ---------------------------------------------------------------------------
// Recording

bool MacroSection::keyEventOfWindow(QObject* watched) const {
    // Key events may go to the window's QWindow handle or to any widget inside the window; events
    // of other top-level windows, such as a dialog, are not taken.
    QWidget* window = m_host.hostWidget();
    if (watched == window->windowHandle()) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == window;
}

bool MacroSection::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Every event other than a key press or release, and every key event outside a recording in
    // this window, passes on untouched.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (!m_recorder || !m_recorder->recording() || !keyEventOfWindow(watched)) return false;
    const KeyStroke stroke = strokeOf(*static_cast<QKeyEvent*>(event), type == QEvent::KeyRelease);
    if (!stroke.release) {
        m_releaseTimer.stop();
        // A press stops any wait, and the pairing may give back any number of strokes to record,
        // each recorded in the order given.
        for (const KeyStroke& taken : m_repeatPairing.press(stroke)) recordKey(taken);
        return true;  // swallowed: typing reaches no control while recording
    }
    // Releases go on as usual. The platform reports auto-repeat releases
    // between repeated presses; they are no keystroke of the user's.
    if (!stroke.autoRepeat) {
        const auto released = m_repeatPairing.release(stroke);
        // The timer is stopped when the release yields strokes or starts a new wait, and started
        // again only for a new wait, so a later press can still pair with the held release.
        if (!released.record.empty() || released.startWait) m_releaseTimer.stop();
        for (const KeyStroke& taken : released.record) recordKey(taken);
        if (released.startWait) m_releaseTimer.start();
    }
    return false;
}

KeyStroke MacroSection::strokeOf(const QKeyEvent& key, bool release) {
    return {key.key(), key.nativeScanCode(), key.timestamp(), release, key.isAutoRepeat()};
}

void MacroSection::flushWaitingRelease() {
    // Called by the timer and by the stop button: a held release is recorded only while a
    // recording still runs, and is dropped otherwise.
    m_releaseTimer.stop();
    const auto release = m_repeatPairing.takeWaiting();
    if (release && m_recorder && m_recorder->recording()) recordKey(*release);
}

void MacroSection::recordKey(const KeyStroke& stroke) {
    // The native scan code is taken as an XKB keycode and converted to an evdev code, which both
    // names the key through m_naming and is stored as its key code.
    const int evdevCode = evdevCodeOfXkbKeycode(static_cast<int>(stroke.scanCode));
    RecordedKey recorded;
    recorded.name = m_naming.nameOfScanCode(evdevCode);
    recorded.release = stroke.release;
    recorded.autoRepeat = stroke.autoRepeat;
    recorded.keyCode = evdevCode;
    m_recorder->onKey(recorded);
}

}  // namespace qx17
