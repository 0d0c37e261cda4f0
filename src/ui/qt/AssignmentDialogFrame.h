#pragma once
// The frame every small dialog of the program shares (the assignment dialogs,
// the delay dialog and the skin dialog): a frameless modal window the size of
// its skin background, OK, Cancel and close drawn from the skin with their
// hover images, the captions in the skin's text colour, and the colours of
// its child controls. A background that cannot be loaded is reported
// ("error", with the dialog's caption); the dialog then stays blank and only
// OK, Cancel and close work.

#include "skins/qt/SkinStyle.h"
#include "skins/qt/SkinText.h"
#include "ui/qt/DrawnControl.h"
#include "ui/qt/Region.h"

#include <QDialog>
#include <QSet>
#include <QTimer>

#include <array>
#include <string_view>

namespace qx17 {

class DialogDropDown;
class KeyboardNavigator;
class MessageSink;

// What a dialog takes from the window that opens it.
struct DialogSkin {
    SkinStyle& style;       // the current skin's images, the fonts and text colour, the language
    MessageSink& messages;  // load failures
    QWidget* parent = nullptr;
};

class AssignmentDialogFrame : public QDialog {
    Q_OBJECT
public:
    static constexpr Region kOkRect = region(skin::dialog::kOk);
    static constexpr Region kCancelRect = region(skin::dialog::kCancel);
    static constexpr Region kCloseRect = region(skin::dialog::kClose);
    // The size of a dialog whose background is missing, so its buttons stay reachable.
    static constexpr QSize kFallbackSize{400, 312};
    // How long the pointer rests on a button before it is drawn hovered.
    static constexpr int kHoverDelayMs = 10;

    enum class Element { Ok, Cancel, Close };

    AssignmentDialogFrame(const DialogSkin& skin, const QString& backgroundImage, std::string_view loadFailureCaption,
                          std::string_view okText, std::string_view cancelText);
    ~AssignmentDialogFrame() override;

    bool backgroundLoaded() const { return m_loaded; }
    bool isHot(Element element) const { return m_hot[static_cast<std::size_t>(element)]; }

    // White on dark grey, in the dialog's font: edits, lists and statics.
    static QPalette childPalette();

    // Null unless the dialog works its drawn controls from the keyboard.
    KeyboardNavigator* navigator() const { return m_navigator; }

protected:
    // The dialog's own drawing, after the background and before the close button.
    virtual void paintContent(CMemDC& /*dc*/) {}
    // Open lists that a click at `point` misses close before the click is tested.
    virtual void closeListsMissedBy(QPoint /*point*/) {}
    // A click that none of OK, Cancel and close took.
    virtual void clickContent(QPoint /*point*/) {}
    // The wheel turned over the dialog (down for a delta of zero or less).
    virtual void wheelTurned(int /*delta*/) {}

    SkinStyle& style() { return m_style; }
    const QFont& dialogFont() const { return m_style.fonts.normal; }
    // Enter and Escape neither accept nor cancel (the key dialogs name them instead).
    void setSwallowEnterEscape(bool swallow) { m_swallowEnterEscape = swallow; }
    // Tab order, focus mark and accessible objects over keyboardControls().
    // Called before anything else watches the keys (a KeyCapture), so the
    // capture sees each key first.
    void enableKeyboardControls();
    // The dialog's controls in reading order; by default OK and Cancel.
    virtual std::vector<DrawnControl> keyboardControls();
    // Pieces of keyboardControls(): a drop-down as a combo box named
    // "caption: shown entry" (Space/Enter open and close it, Escape closes
    // it); a real child field, named for assistive technology; a drawn spot
    // that Space/Enter click as the mouse does.
    DrawnControl dropDownControl(DialogDropDown& dropDown, const QString& caption) const;
    static DrawnControl fieldControl(QWidget* field, const QString& name);
    DrawnControl clickControl(const Region& rect, DrawnRole role, const QString& name);

    // A skin image at its natural size; a missing one is reported once per dialog.
    void drawImage(CMemDC& dc, const QString& name, int x, int y);
    // White text, one line, centred in `rect`.
    void drawWhiteLine(CMemDC& dc, const Region& rect, const QString& text);
    // Text word-wrapped, aligned as asked and centred vertically in `rect`.
    // A text taller than the rectangle runs over it evenly above and below,
    // or only above when something sits right below it.
    enum class Overflow { Centred, Upward };
    void drawWrapped(CMemDC& dc, const Region& rect, const QString& text, Qt::Alignment horizontal,
                     const QColor& color = Qt::white, Overflow overflow = Overflow::Centred);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    const Region& regionOf(std::size_t element) const;
    void hoverNotice();
    void clearHot();

    SkinStyle& m_style;
    MessageSink& m_messages;
    QString m_background;
    QString m_ok, m_cancel;
    bool m_loaded = false;
    bool m_swallowEnterEscape = false;
    std::array<bool, 3> m_hot{};
    QTimer m_hoverTimer;
    QPoint m_lastMove;
    QSet<QString> m_reported;
    KeyboardNavigator* m_navigator = nullptr;
};

}  // namespace qx17
