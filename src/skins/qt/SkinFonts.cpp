#include "skins/qt/SkinFonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace qx17 {
namespace {

// The heights of the interface fonts are cell heights (ascent plus descent,
// as the classic font APIs count them), while Qt sizes fonts by their em: take
// the largest em whose lines fit the cell.
QFont makeFont(const QStringList& families, int cellHeight, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    for (int em = cellHeight; em > 1; --em) {
        font.setPixelSize(em);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() <= cellHeight) break;
    }
    return font;
}

}  // namespace

SkinFonts skinFontsFor(Language language) {
    // Simplified Chinese uses the song face; Traditional Chinese the hei face.
    switch (language) {
        case Language::SimplifiedChinese: {
            const QStringList faces{QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")};
            return {makeFont(faces, 13, QFont::Normal), makeFont(faces, 18, QFont::Bold)};
        }
        case Language::TraditionalChinese: {
            const QStringList faces{QStringLiteral("黑体"), QStringLiteral("WenQuanYi Micro Hei")};
            return {makeFont(faces, 13, QFont::Normal), makeFont(faces, 18, QFont::Bold)};
        }
        case Language::English:
        case Language::Russian: break;
    }
    return {makeFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 14, QFont::Normal),
            makeFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 18, QFont::Bold)};
}

}  // namespace qx17
