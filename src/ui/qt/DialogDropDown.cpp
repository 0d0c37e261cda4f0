/*
 * Owns the display label and a list that exists only while open: toggle() builds a DropDownList
 * from the entries callback each time, and close() hides it and defers its deletion. choose() is
 * connected to the list's chosen signal; it stores the row and text, refreshes the display, closes
 * the list and then emits chosen, so listeners see the list already closed. Because m_list is a
 * QPointer, isOpen() also turns false if the list is destroyed elsewhere.
 */
#include "ui/qt/DialogDropDown.h"

#include "skins/qt/SkinText.h"
#include "ui/qt/AssignmentDialogFrame.h"

#include <QScrollBar>

namespace qx17 {

DialogDropDown::DialogDropDown(QWidget* dialog, const Region& display, const Region& area, const Region& list,
                               std::function<QStringList()> entries, const QString& initialText)
    : QObject(dialog),
      m_dialog(dialog),
      m_area(area),
      m_listRect(list),
      m_entries(std::move(entries)),
      m_display(new QLabel(dialog)),
      m_text(initialText) {
    m_display->setGeometry(display.rect());
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setPalette(AssignmentDialogFrame::childPalette());
    m_display->setAutoFillBackground(true);
    m_display->setFont(dialog->font());
    // The display font is set first because setShownText fits the text to the label's contents
    // width, starting from the dialog font.
    setShownText(m_text);
    // Clicks on the display belong to the click area of the dialog.
    m_display->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_display->show();
}

bool DialogDropDown::clickArea(QPoint point) {
    if (!m_area.contains(point)) return false;
    toggle();
    return true;
}

void DialogDropDown::closeIfMissed(QPoint point) {
    // Clicks inside the click area are left out so that clickArea() alone decides whether the list
    // toggles.
    if (isOpen() && !m_listRect.contains(point) && !m_area.contains(point)) close();
}

void DialogDropDown::toggle() {
    if (isOpen()) {
        close();
        return;
    }
    m_list =
        new DropDownList(m_dialog, m_listRect, m_entries(), m_dialog->font(), AssignmentDialogFrame::childPalette());
    connect(m_list, &DropDownList::chosen, this, &DialogDropDown::choose);
    m_list->setAccessibleName(m_listName);
    // The preselected row is matched by exact text against the shown text, not the chosen text;
    // with no match, no entry is made current.
    const QList<QListWidgetItem*> shown = m_list->findItems(m_shown, Qt::MatchExactly);
    if (!shown.isEmpty()) m_list->setCurrentEntry(m_list->row(shown.front()));
    emit opened();
}

void DialogDropDown::close() {
    if (!m_list) return;
    m_list->hide();
    // deleteLater is used because close() also runs from choose(), which is called inside the
    // list's own chosen signal.
    m_list->deleteLater();
    m_list = nullptr;
    emit closed();
}

void DialogDropDown::scroll(int delta) {
    if (!m_list) return;
    QScrollBar* bar = m_list->verticalScrollBar();
    // A positive delta scrolls the bar up by three lines.
    bar->setValue(bar->value() + (delta <= 0 ? 3 : -3));
}

void DialogDropDown::setShownText(const QString& text) {
    m_shown = text;
    const FittedText fitted = fitSkinText(text, m_dialog->font(), m_display->contentsRect().width());
    m_display->setFont(fitted.font);
    m_display->setText(fitted.text);
}

void DialogDropDown::choose(int row, const QString& text) {
    m_position = row;
    m_text = text;
    setShownText(text);
    close();
    emit chosen(row, text);
}

}  // namespace qx17
