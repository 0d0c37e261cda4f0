/*
 * Provides a frameless, modal skinned dialog frame. It paints the background, the OK, Cancel and
 * close buttons, and leaves the middle to paintContent, clickContent and wheelTurned. A mouse
 * press first closes any drop-down lists it misses; then OK accepts, Cancel or close rejects, and
 * any other point goes to clickContent. Hover highlighting waits on a single-shot timer, and the
 * keyboard navigator is built on demand from keyboardControls and the helpers that turn
 * drop-downs, fields and regions into DrawnControl entries.
 */
#include "ui/qt/AssignmentDialogFrame.h"

#include "common/MessageSink.h"
#include "ui/AccessibleTexts.h"
#include "ui/DialogTexts.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/DialogDropDown.h"
#include "ui/qt/KeyboardNavigator.h"
#include "ui/qt/PngDrawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace qx17 {

namespace {
const QString kButtonNormal = QStringLiteral("/button-normal.png");
const QString kButtonOver = QStringLiteral("/button-over.png");
const QString kCloseNormal = QStringLiteral("/button-close-normal.png");
const QString kCloseOver = QStringLiteral("/button-close-over.png");
}  // namespace

AssignmentDialogFrame::AssignmentDialogFrame(const DialogSkin& skin, const QString& backgroundImage,
                                             std::string_view loadFailureCaption, std::string_view okText,
                                             std::string_view cancelText)
    : QDialog(skin.parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_style(skin.style),
      m_messages(skin.messages),
      m_background(backgroundImage),
      m_ok(qs(okText)),
      m_cancel(qs(cancelText)) {
    setModal(true);
    setMouseTracking(true);
    setFont(m_style.fonts.normal);
    // Single-shot so that each mouse move can restart it: the highlight changes only after the
    // pointer rests kHoverDelayMs over a button.
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverDelayMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &AssignmentDialogFrame::hoverNotice);

    const QImage& background = m_style.images.image(m_background);
    m_loaded = !background.isNull();
    // Without the background the dialog keeps a fallback size, reports the error and returns with
    // m_loaded false, which paintEvent checks.
    if (!m_loaded) {
        setFixedSize(kFallbackSize);
        m_messages.show({std::string(kDialogLoadFailureText), std::string(loadFailureCaption), MessageKind::Error});
        return;
    }
    setFixedSize(background.size());
}

AssignmentDialogFrame::~AssignmentDialogFrame() {
    // The navigator asks for keyboardControls(); it goes before the dialog
    // is half destroyed (the focus still moves while children are deleted).
    delete m_navigator;
}

// Sets white text on dark grey in all three colour groups; the disabled Text override must come
// after the loop, which has just set that colour to white.
QPalette AssignmentDialogFrame::childPalette() {
    QPalette palette;
    const QColor text = Qt::white;
    const QColor background(0x28, 0x28, 0x28);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
            palette.setColor(group, role, text);
        for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase})
            palette.setColor(group, role, background);
    }
    // A disabled field stays legible, only dimmed.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    palette.setColor(QPalette::Highlight, QColor(80, 80, 80));
    return palette;
}

// Index 0 is OK, 1 Cancel and 2 Close, the same order as m_hot; element must be below 3, which
// hoverNotice's loop keeps.
const Region& AssignmentDialogFrame::regionOf(std::size_t element) const {
    static constexpr std::array<Region, 3> regions{kOkRect, kCancelRect, kCloseRect};
    return regions[element];
}

// Only the first failure for each image name is reported, tracked in m_reported.
void AssignmentDialogFrame::drawImage(CMemDC& dc, const QString& name, int x, int y) {
    if (DrawPngQuiet(&dc, m_style.images, name, x, y)) return;
    // Painting runs again on every hover; one report per image is enough.
    if (m_reported.contains(name)) return;
    m_reported.insert(name);
    m_messages.show({kLoadPngFailedText, kApplicationName, MessageKind::Info});
}

void AssignmentDialogFrame::drawWhiteLine(CMemDC& dc, const Region& rect, const QString& text) {
    drawSkinText(dc, rect, text, TextAlign::Centre, dialogFont(), Qt::white);
}

void AssignmentDialogFrame::drawWrapped(CMemDC& dc, const Region& rect, const QString& text, Qt::Alignment horizontal,
                                        const QColor& color, Overflow overflow) {
    QPainter* painter = dc.painter();
    if (!painter || text.isEmpty()) return;
    painter->setFont(dialogFont());
    painter->setPen(color);
    // Measure the wrapped text first, then centre its block vertically.
    const QRect bounds = painter->boundingRect(QRect(rect.left, rect.top, rect.width(), 10000),
                                               static_cast<int>(horizontal) | Qt::TextWordWrap, text);
    int top = rect.top + (rect.height() - bounds.height()) / 2;
    // Upward only matters when the block is taller than rect, because centring then spreads the
    // excess over both edges. With rect.top 100, height 40 and rect.bottom 140, a 60-pixel block
    // centres at 90; Upward gives min(90, 80) = 80, so the block's bottom meets 140.
    if (overflow == Overflow::Upward) top = std::min(top, rect.bottom - bounds.height());
    const QRect block(rect.left, top, rect.width(), bounds.height());
    painter->drawText(block, static_cast<int>(horizontal) | Qt::TextWordWrap, text);
    dc.markDrawn(block.united(rect.rect()));
}

// Draw order is background, OK and Cancel with their captions, content, then the close button last
// so content never covers it; m_hot picks each button's hover image.
void AssignmentDialogFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    {
        CMemDC dc(painter, rect());
        if (!m_loaded) return;  // blank: only the click regions work
        drawImage(dc, m_background, 0, 0);
        drawImage(dc, m_hot[0] ? kButtonOver : kButtonNormal, kOkRect.left, kOkRect.top);
        drawSkinText(dc, kOkRect, m_ok, TextAlign::Centre, dialogFont(), m_style.textColor);
        drawImage(dc, m_hot[1] ? kButtonOver : kButtonNormal, kCancelRect.left, kCancelRect.top);
        drawSkinText(dc, kCancelRect, m_cancel, TextAlign::Centre, dialogFont(), m_style.textColor);
        paintContent(dc);
        drawImage(dc, m_hot[2] ? kCloseOver : kCloseNormal, kCloseRect.left, kCloseRect.top);
    }
    // dc's scope has ended, so the focus mark is painted on this painter after everything dc drew.
    if (m_navigator) m_navigator->paintFocusMark(painter);
}

// Creates the navigator at most once; m_navigator owns it and the destructor deletes it. The
// lambdas fetch the control list and the colour afresh whenever the navigator calls them.
void AssignmentDialogFrame::enableKeyboardControls() {
    if (m_navigator) return;
    m_navigator = new KeyboardNavigator(
        *this, [this] { return keyboardControls(); }, [this] { return m_style.textColor; });
}

// The base list holds only OK, marked as the default button, and Cancel; the close button has no
// keyboard entry.
std::vector<DrawnControl> AssignmentDialogFrame::keyboardControls() {
    DrawnControl ok;
    ok.rect = kOkRect;
    ok.name = m_ok;
    ok.defaultButton = true;
    ok.activate = [this] { accept(); };
    DrawnControl cancel;
    cancel.rect = kCancelRect;
    cancel.name = m_cancel;
    cancel.activate = [this] { reject(); };
    return {ok, cancel};
}

// With nothing shown, the name is the caption alone; otherwise captionValue combines caption and
// value. The lambdas keep a pointer to dropDown, so it must outlive the returned control.
DrawnControl AssignmentDialogFrame::dropDownControl(DialogDropDown& dropDown, const QString& caption) const {
    DrawnControl control;
    control.rect = dropDown.area();
    control.role = DrawnRole::ComboBox;
    const QString shown = dropDown.shownText();
    control.name = shown.isEmpty() ? caption : qs(accessibleTexts(m_style.language).captionValue).arg(caption, shown);
    control.valueText = shown;
    control.expanded = dropDown.isOpen();
    control.activate = [list = &dropDown] { list->toggle(); };
    control.dismiss = [list = &dropDown] { list->close(); };
    dropDown.setListName(control.name);
    return control;
}

// Unlike the region helpers, this takes a real widget that must not be null; the rectangle is its
// geometry in its parent's coordinates.
DrawnControl AssignmentDialogFrame::fieldControl(QWidget* field, const QString& name) {
    DrawnControl control;
    control.widget = field;
    control.rect = {field->x(), field->y(), field->x() + field->width(), field->y() + field->height()};
    field->setAccessibleName(name);
    return control;
}

// Activation acts like a mouse press on content: lists the point misses close first, then
// clickContent gets the point. OK, Cancel and close are not tested here.
DrawnControl AssignmentDialogFrame::clickControl(const Region& rect, DrawnRole role, const QString& name) {
    return clickingControl(rect, role, name, [this](QPoint point) {
        closeListsMissedBy(point);
        clickContent(point);
    });
}

void AssignmentDialogFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Lists close before anything else, so a click on OK while a list is open still closes the
    // list.
    closeListsMissedBy(point);
    if (kOkRect.contains(point)) {
        accept();
        return;
    }
    if (kCancelRect.contains(point) || kCloseRect.contains(point)) {
        reject();
        return;
    }
    clickContent(point);
}

void AssignmentDialogFrame::mouseMoveEvent(QMouseEvent* event) {
    m_lastMove = event->position().toPoint();
    const bool overElement =
        kOkRect.contains(m_lastMove) || kCancelRect.contains(m_lastMove) || kCloseRect.contains(m_lastMove);
    if (overElement) {
        // Each move over a button restarts the timer; moving off clears the highlight at once.
        m_hoverTimer.start();
    } else {
        m_hoverTimer.stop();
        clearHot();
    }
    QDialog::mouseMoveEvent(event);
}

void AssignmentDialogFrame::leaveEvent(QEvent* event) {
    m_hoverTimer.stop();
    clearHot();
    QDialog::leaveEvent(event);
}

// Uses the last move position and repaints only when some button's hot state actually changed.
void AssignmentDialogFrame::hoverNotice() {
    std::array<bool, 3> hot{};
    for (std::size_t i = 0; i < hot.size(); ++i) hot[i] = regionOf(i).contains(m_lastMove);
    if (hot == m_hot) return;
    m_hot = hot;
    update();
}

void AssignmentDialogFrame::clearHot() {
    if (m_hot == std::array<bool, 3>{}) return;
    m_hot = {};
    update();
}

void AssignmentDialogFrame::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enterOrEscape = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // While m_swallowEnterEscape is set, neither key closes the dialog; accepting the event keeps
    // it from reaching the parent.
    if (enterOrEscape && m_swallowEnterEscape) {
        event->accept();
        return;
    }
    // Enter accepts as a dialog's default OK does; Escape cancels (QDialog).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AssignmentDialogFrame::wheelEvent(QWheelEvent* event) {
    // angleDelta is in eighths of a degree, usually 120 per notch; the raw value is passed on, and
    // accepting the event stops any parent from scrolling.
    wheelTurned(event->angleDelta().y());
    event->accept();
}

bool AssignmentDialogFrame::event(QEvent* event) {
    // F1 starts no help and no "What's This" mode.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) return true;
    return QDialog::event(event);
}

}  // namespace qx17
