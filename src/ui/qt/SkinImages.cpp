/*
 * Keeps decoded images of one skin folder, keyed by name. image() decodes on first request and
 * stores the result even when decoding failed, so a missing file is not read again. adopt() adds
 * an already decoded image without replacing a stored one. Opaque images become RGB32, and images
 * with alpha become premultiplied ARGB32.
 */
#include "ui/qt/SkinImages.h"

#include <utility>

#include <QImageReader>

namespace qx17 {

SkinImages::SkinImages(QString skinDir) : m_skinDir(std::move(skinDir)) {}

void SkinImages::setSkinDir(const QString& skinDir) {
    if (skinDir == m_skinDir) return;
    m_skinDir = skinDir;
    // Stored images belong to the old folder, so all are dropped and will be decoded again from
    // the new one.
    m_images.clear();
}

const QImage& SkinImages::image(const QString& name) {
    auto it = m_images.find(name);
    if (it == m_images.end()) {
        ++m_decodeCount;
        it = m_images.insert(name, decodeSkinImage(pathOf(name)));
    }
    return it.value();
}

void SkinImages::adopt(const QString& name, QImage image) {
    if (m_images.contains(name)) return;
    ++m_decodeCount;
    m_images.insert(name, std::move(image));
}

QImage decodeSkinImage(const QString& path) {
    QImageReader reader(path);
    // Orientation metadata is ignored, so images are drawn exactly as their pixels are stored.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
    premultiplyTruncating(image);
    return image;
}

void premultiplyTruncating(QImage& image) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            const unsigned alpha = qAlpha(pixel);
            if (alpha == 255) continue;  // opaque pixels stay as they are
            // The division truncates: red 200 at alpha 128 gives 25600 / 255 = 100.39, stored as
            // 100.
            row[x] = qRgba(static_cast<int>(qRed(pixel) * alpha / 255), static_cast<int>(qGreen(pixel) * alpha / 255),
                           static_cast<int>(qBlue(pixel) * alpha / 255), static_cast<int>(alpha));
        }
    }
    // The pixels are already premultiplied, so only the format label changes and no conversion
    // runs.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace qx17
