#pragma once
// A drop-down list of a skinned window: a bordered list box created at a fixed
// rectangle when its header is clicked and destroyed when it closes. The entry
// under the pointer becomes the selection as the pointer moves; a single or a
// double click on an entry chooses it; the wheel scrolls three lines a notch.
// The owner connects `chosen` and destroys the list (deleteLater) afterwards.

#include "ui/qt/ControlColors.h"
#include "ui/qt/Region.h"

#include <QListWidget>
#include <QStringList>

namespace qx17 {

class DropDownList final : public QListWidget {
    Q_OBJECT
public:
    DropDownList(QWidget* parent, const Region& rect, const QStringList& entries, const QFont& font,
                 const QPalette& palette);

    // The entry's row under a point of the list's own coordinates, or -1.
    int rowAt(QPoint point) const;
    // Chooses the current entry, as Enter does (nothing when there is none).
    void chooseCurrent();
    // Makes the entry the list stands for (the value its header shows) the
    // current one, where the keyboard starts and what a screen reader says
    // first, without selecting it: the highlight still follows the pointer.
    void setCurrentEntry(int row);

signals:
    // An entry was clicked (single or double click) or chosen with the keyboard.
    void chosen(int row, const QString& text);
    // The pointer now rests on this row (-1 when it left every entry), or the
    // arrow keys made it the current one.
    void hovered(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect fittedRect(QRect rect, const QStringList& entries) const;

    int m_hoveredRow = -2;
};

}  // namespace qx17
