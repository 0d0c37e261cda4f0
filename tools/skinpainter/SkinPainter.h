#pragma once

#include "Palette.h"

#include <QImage>

#include <string_view>

namespace qx17::skin {

// Paints the images of one skin variant. Every image is painted to the size
// listed in skins/SkinGeometry.h; the page and dialog backgrounds frame the
// program's controls at their rectangles and leave all captions to the
// program.
//
// Hover pairs ("-normal" / "-over", "-dark" / "-light", the two check boxes)
// share one alpha mask: the program draws them over each other on a canvas
// that keeps every stroke, so the over state must never leave a trace outside
// what the normal state covers again. Title-bar and page buttons are fully
// opaque, cut from the window background they sit on.
class SkinPainter {
public:
    // `scale` paints every image with that many device pixels per pixel
    // (2 for the "@2x" images of high-density screens); sizes stay logical.
    explicit SkinPainter(Palette palette, qreal scale = 1);

    // The image for a file name of the image list; a null image for a name
    // that is not in it.
    QImage paint(std::string_view file) const;

    // The program's icon, square, any size from 16 px up.
    static QImage appIcon(int size, const Palette& palette);

private:
    enum class DialogKind { Skins, ComboKey, DelayTime, FireKey, MacroKey, MediaKey, SingleKey, WindowsKey };

    QImage chrome() const;
    QImage mainCanvas() const;
    QImage basicPage() const;
    QImage advancedPage() const;
    QImage dialog(DialogKind kind) const;

    QImage textButton(bool over) const;
    QImage titleButton(int x, int y, char glyph, bool over) const;
    QImage pageButton(int x, int y, int direction, bool over) const;
    QImage dropdownBox(bool over) const;
    QImage bar(int width, int height, int inset, bool lit) const;
    QImage dpiStep(bool lit) const;
    QImage tickBox(bool ticked) const;

    void drawChromeButtons(QImage& image) const;
    // A piece of the window body, at the painter's scale.
    QImage cut(int x, int y, int width, int height) const;
    void devicePicture(class QPainter& p) const;

    Palette m_pal;
    qreal m_scale = 1;
    QImage m_chrome;  // window body, title bar, header and footer without buttons
};

}  // namespace qx17::skin
