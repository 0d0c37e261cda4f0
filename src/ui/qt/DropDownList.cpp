#include "ui/qt/DropDownList.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace qx17 {

DropDownList::DropDownList(QWidget* parent, const Region& rect, const QStringList& entries, const QFont& font,
                           const QPalette& palette)
    : QListWidget(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFont(font);
    setPalette(palette);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    addItems(entries);
    setGeometry(fittedRect(rect.rect(), entries));
    show();
    raise();
}

QRect DropDownList::fittedRect(QRect rect, const QStringList& entries) const {
    // A list whose longest entry would be cut grows to the right (to the
    // left where the window ends), so every entry reads in full.
    const QFontMetrics metrics(font());
    const QFontMetricsF exact(font());
    int longest = 0;
    for (const QString& entry : entries) {
        // The view shortens an entry whose unrounded width exceeds its place
        // by a fraction of a pixel: measure as it does.
        int width = static_cast<int>(std::ceil(exact.horizontalAdvance(entry)));
        for (int extra = 0; extra < 8 && metrics.elidedText(entry, Qt::ElideRight, width) != entry; ++extra) ++width;
        longest = std::max(longest, width);
    }
    const int rows = static_cast<int>(entries.size());
    const bool scrolls = rows * metrics.height() > rect.height() - 2 * frameWidth();
    // The item view's own text margin, as its delegate lays the text out.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int needed = longest + margin + 2 * frameWidth() + 2 * spacing() +
                       (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
    if (needed <= rect.width()) return rect;
    rect.setWidth(needed);
    if (const QWidget* parent = parentWidget()) {
        if (rect.right() >= parent->width()) rect.moveRight(parent->width() - 1);
        if (rect.left() < 0) rect.moveLeft(0);
    }
    return rect;
}

int DropDownList::rowAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void DropDownList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && (row != currentRow() || !item(row)->isSelected())) setCurrentRow(row);
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        emit hovered(row);
    }
    event->accept();
}

void DropDownList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0) return;
    setCurrentRow(row);
    emit chosen(row, item(row)->text());
}

void DropDownList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has already chosen; a list that is still
    // there (its owner kept it open) takes the double click the same way.
    mouseReleaseEvent(event);
}

void DropDownList::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    const int delta = notches != 0 ? notches : (event->angleDelta().y() > 0 ? 1 : -1);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 3 * delta);
    event->accept();
}

void DropDownList::chooseCurrent() {
    if (currentRow() >= 0) emit chosen(currentRow(), currentItem()->text());
}

void DropDownList::setCurrentEntry(int row) {
    if (row < 0 || row >= count()) return;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    scrollToItem(item(row));
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        chooseCurrent();
        return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // The entry the arrows reach acts as the one under the pointer (the
    // "DPI Switch" entry opens its sub-list).
    if (currentRow() != before && currentRow() >= 0) {
        m_hoveredRow = currentRow();
        emit hovered(currentRow());
    }
}

}  // namespace qx17
