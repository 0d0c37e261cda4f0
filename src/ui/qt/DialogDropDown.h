#pragma once
// A drop-down list of a small dialog: a sunken display that shows the chosen
// entry, a click area (the display and its arrow) that toggles the list, and
// the list itself, created with its entries each time it opens and destroyed
// when it closes. Choosing an entry takes its text and position, shows the
// text and closes the list.

#include "ui/qt/DropDownList.h"
#include "ui/qt/Region.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace qx17 {

class DialogDropDown final : public QObject {
    Q_OBJECT
public:
    DialogDropDown(QWidget* dialog, const Region& display, const Region& area, const Region& list,
                   std::function<QStringList()> entries, const QString& initialText);

    bool isOpen() const { return m_list != nullptr; }
    int position() const { return m_position; }
    const QString& text() const { return m_text; }
    QLabel* display() const { return m_display; }
    // What the display shows, in full (the display itself sets a text too
    // wide for it smaller or shortens it with an ellipsis).
    const QString& shownText() const { return m_shown; }
    void setShownText(const QString& text);
    DropDownList* list() const { return m_list; }
    const Region& area() const { return m_area; }

    // A click in the click area toggles the list; true when it was there.
    bool clickArea(QPoint point);
    // An open list closes when a click misses both it and the click area.
    void closeIfMissed(QPoint point);
    void toggle();
    void close();
    // What assistive technology calls the list while it is open.
    void setListName(const QString& name) { m_listName = name; }
    // Three lines per wheel notch, down for a delta of zero or less.
    void scroll(int delta);

signals:
    void opened();
    void closed();
    void chosen(int position, const QString& text);

private:
    void choose(int row, const QString& text);

    QWidget* m_dialog;
    Region m_area;
    Region m_listRect;
    std::function<QStringList()> m_entries;
    QLabel* m_display;
    QPointer<DropDownList> m_list;
    int m_position = 0;
    QString m_text;
    QString m_shown;
    QString m_listName;
};

}  // namespace qx17
