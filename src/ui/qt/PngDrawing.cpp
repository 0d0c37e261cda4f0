#include "ui/qt/PngDrawing.h"

#include "common/MessageSink.h"
#include "skins/qt/SkinImages.h"
#include "ui/qt/CMemDC.h"

namespace qx17 {

namespace {

// The "@2x" form of an image name: "/main.png" -> "/main@2x.png".
QString doubleDensityName(const QString& name) {
    QString twice = name;
    const qsizetype dot = twice.lastIndexOf(QLatin1Char('.'));
    return twice.insert(dot < 0 ? twice.size() : dot, QStringLiteral("@2x"));
}

}  // namespace

bool DrawPngQuiet(CMemDC* dc, SkinImages& images, const QString& name, int x, int y) {
    if (!dc) return false;
    const QImage& image = images.image(name);
    if (image.isNull()) return false;
    if (QPainter* painter = dc->painter()) {
        // On a screen scaled by more than 1 the skin's double-density image,
        // where it has one, keeps edges sharp; it is drawn at the size of the
        // ordinary one, so every rectangle stays where it was.
        QImage drawn = image;
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (ratio > 1.0) {
            const QImage& twice = images.image(doubleDensityName(name));
            if (!twice.isNull() && twice.size() == image.size() * 2) {
                drawn = twice;
                drawn.setDevicePixelRatio(2.0);
            }
            // Scaled by a fraction, the image is resampled smoothly instead of
            // some pixels doubling and others not.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, ratio != drawn.devicePixelRatio());
        }
        // Premultiplied source over; an image without alpha is an opaque copy.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(x, y, drawn);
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

}  // namespace qx17
