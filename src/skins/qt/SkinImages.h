#pragma once
// The decoded images of one skin folder. Every image is decoded once, the
// first time it is drawn, and kept until the skin changes, so repaints never
// touch the disk. Images with alpha are stored premultiplied the way the
// blending expects them.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>

namespace qx17 {

class SkinImages {
public:
    explicit SkinImages(QString skinDir = {});

    // Switching to another folder drops every decoded image.
    void setSkinDir(const QString& skinDir);
    const QString& skinDir() const { return m_skinDir; }

    // The file of an image: the folder followed by the name, which begins with "/".
    QString pathOf(const QString& name) const { return m_skinDir + name; }

    // The decoded image, or a null image when the file is missing or cannot be
    // decoded (remembered as well, so a missing file is not retried on every repaint).
    const QImage& image(const QString& name);

    // Takes an image decoded elsewhere with decodeSkinImage(pathOf(name)),
    // for example on another thread ahead of its first drawing. An image
    // already there stays.
    void adopt(const QString& name, QImage image);

    // How many files were decoded so far (a repaint must not add to it).
    int decodeCount() const { return m_decodeCount; }

private:
    QString m_skinDir;
    QHash<QString, QImage> m_images;
    int m_decodeCount = 0;
    std::size_t m_decodedBytes = 0;
};

// No skin image is larger than this, in pixels per side: the main window's
// background is the largest image a skin has. A file that claims more is
// refused before any pixel is decoded.
inline constexpr int kMaxSkinImageSide = 4096;
// All decoded images of one skin together hold at most this many bytes;
// images decoded beyond it are treated as missing.
inline constexpr std::size_t kMaxSkinMemory = std::size_t{256} << 20;
// Nor is any image file larger than this many bytes.
inline constexpr std::size_t kMaxSkinFileSize = std::size_t{32} << 20;

// The size an image file claims, read from its header only; invalid when the
// file is missing, not a regular file, too large, not an image or claims more
// than kMaxSkinImageSide pixels on a side. `problem`
// (when given) receives the reason.
QSize skinImageSize(const QString& path, QString* problem = nullptr);

// Reads a PNG file: 32-bit images with alpha come back premultiplied
// (Format_ARGB32_Premultiplied), images without alpha as opaque Format_RGB32.
// Only regular files are read, and images that claim more than
// kMaxSkinImageSide pixels on a side are refused unread (a null image).
QImage decodeSkinImage(const QString& path, QString* problem = nullptr);

// Premultiplies a non-premultiplied 32-bit image in place: each colour byte
// becomes byte * alpha / 255, truncated; alpha stays. The result is tagged
// Format_ARGB32_Premultiplied.
void premultiplyTruncating(QImage& argb32);

}  // namespace qx17
