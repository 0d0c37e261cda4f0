#include "skins/qt/SkinText.h"

#include "ui/qt/CMemDC.h"

#include <QFontMetrics>

#include <algorithm>

namespace qx17 {

namespace {

constexpr int kSmallestPixels = 10;  // a text is made no smaller than this to fit

// The width a text covers when drawn, its glyphs' overhangs included.
int coveredWidth(const QFontMetrics& metrics, const QString& text) {
    const QRect ink = metrics.boundingRect(text);
    return std::max(metrics.horizontalAdvance(text), ink.right() + 1 - std::min(0, ink.left()));
}

}  // namespace

FittedText fitSkinText(const QString& text, const QFont& font, int width) {
    FittedText fitted{text, font};
    QFontMetrics metrics(font);
    const int natural = coveredWidth(metrics, text);
    if (natural <= width || width <= 0) return fitted;
    // First a smaller size, down to one still readable; then an ellipsis.
    if (font.pixelSize() > kSmallestPixels) {
        fitted.font.setPixelSize(std::max(kSmallestPixels, font.pixelSize() * width / natural));
        metrics = QFontMetrics(fitted.font);
        if (coveredWidth(metrics, text) <= width) return fitted;
    }
    // Qt's eliding counts advances only; a glyph that overhangs still has to go.
    QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    while (shown.size() > 1 && coveredWidth(metrics, shown) > width) {
        shown.chop(shown.endsWith(QChar(0x2026)) ? 2 : 1);
        shown += QChar(0x2026);
    }
    fitted.text = coveredWidth(metrics, shown) <= width ? shown : QString();
    return fitted;
}

void drawSkinText(CMemDC& dc, const Region& rect, const QString& text, TextAlign align, const QFont& font,
                  const QColor& color) {
    QPainter* painter = dc.painter();
    if (!painter || text.isEmpty()) return;
    // A text wider than its rectangle is made smaller or shortened, never cut mid-glyph.
    const FittedText fitted = fitSkinText(text, font, rect.width());
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (align) {
        case TextAlign::Left: flags |= Qt::AlignLeft; break;
        case TextAlign::Centre: flags |= Qt::AlignHCenter; break;
        case TextAlign::Right: flags |= Qt::AlignRight; break;
    }
    painter->setFont(fitted.font);
    painter->setPen(color);
    painter->setClipRect(rect.rect());
    painter->drawText(rect.rect(), flags, fitted.text);
    painter->setClipping(false);
    dc.markDrawn(rect.rect());
}

}  // namespace qx17
