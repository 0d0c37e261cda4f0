/*
 * Draws one line of text into its rectangle through the context's painter, clipped to that
 * rectangle, and marks the rectangle as drawn. With no painter or empty text, nothing happens.
 */
#include "ui/qt/SkinText.h"

#include "ui/qt/CMemDC.h"

namespace qx17 {

void drawSkinText(CMemDC& dc, const Region& rect, const QString& text, TextAlign align, const QFont& font,
                  const QColor& color) {
    QPainter* painter = dc.painter();
    if (!painter || text.isEmpty()) return;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (align) {
        case TextAlign::Left: flags |= Qt::AlignLeft; break;
        case TextAlign::Centre: flags |= Qt::AlignHCenter; break;
        case TextAlign::Right: flags |= Qt::AlignRight; break;
    }
    painter->setFont(font);
    painter->setPen(color);
    painter->setClipRect(rect.rect());
    painter->drawText(rect.rect(), flags, text);
    // Clipping is switched off afterwards so later drawing on the same painter is not confined to
    // this rectangle.
    painter->setClipping(false);
    dc.markDrawn(rect.rect());
}

} // namespace qx17
