#include "ui/qt/PngDrawing.h"

#include "common/MessageSink.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/SkinImages.h"

namespace qx17 {

bool DrawPngQuiet(CMemDC* dc, SkinImages& images, const QString& name, int x, int y) {
    if (!dc) return false;
    const QImage& image = images.image(name);
    if (image.isNull()) return false;
    if (QPainter* painter = dc->painter()) {
        // Premultiplied source over; an image without alpha is an opaque copy.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(x, y, image);
        dc->markDrawn(QRect(x, y, image.width(), image.height()));
    }
    return true;
}

bool LoadPng(MessageSink& messages, CMemDC* dc, SkinImages& images, const QString& name, int x, int y) {
    if (!dc) return false;
    if (DrawPngQuiet(dc, images, name, x, y)) return true;
    messages.show({kLoadPngFailedText, kApplicationName, MessageKind::Info});
    return false;
}

} // namespace qx17
