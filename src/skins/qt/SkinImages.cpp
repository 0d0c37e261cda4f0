#include "skins/qt/SkinImages.h"

#include "common/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace qx17 {

SkinImages::SkinImages(QString skinDir) : m_skinDir(std::move(skinDir)) {}

void SkinImages::setSkinDir(const QString& skinDir) {
    if (skinDir == m_skinDir) return;
    m_skinDir = skinDir;
    m_images.clear();
    m_decodedBytes = 0;
}

const QImage& SkinImages::image(const QString& name) {
    auto it = m_images.find(name);
    if (it == m_images.end()) {
        ++m_decodeCount;
        QImage decoded = decodeSkinImage(pathOf(name));
        // Many large images together are refused as well: a skin never
        // needs more than a fraction of this.
        const auto bytes = static_cast<std::size_t>(decoded.sizeInBytes());
        if (m_decodedBytes + bytes > kMaxSkinMemory) decoded = QImage();
        m_decodedBytes += static_cast<std::size_t>(decoded.sizeInBytes());
        it = m_images.insert(name, std::move(decoded));
    }
    return it.value();
}

void SkinImages::adopt(const QString& name, QImage image) {
    if (m_images.contains(name)) return;
    ++m_decodeCount;
    // Held to the same total as the images decoded here.
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    if (m_decodedBytes + bytes > kMaxSkinMemory) image = QImage();
    m_decodedBytes += static_cast<std::size_t>(image.sizeInBytes());
    m_images.insert(name, std::move(image));
}

namespace {

// The file's bytes: only a regular file (a FIFO would block, a device never
// end) of at most kMaxSkinFileSize bytes.
bool readSkinFile(const QString& path, QByteArray& bytes, QString* problem) {
    auto read = readWholeFile(path.toStdString(), kMaxSkinFileSize);
    if (!read) {
        if (problem) *problem = QString::fromStdString(read.error().message);
        return false;
    }
    bytes = QByteArray(reinterpret_cast<const char*>(read->data()), static_cast<qsizetype>(read->size()));
    return true;
}

bool sizeAllowed(QSize size) {
    return size.isValid() && size.width() <= kMaxSkinImageSide && size.height() <= kMaxSkinImageSide;
}

QString tooLargeText(const QString& path, QSize size) {
    return QStringLiteral("%1 claims %2x%3 pixels, more than the %4x%4 a skin image may have")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxSkinImageSide);
}

// The format the file's name gives (skins are PNG files), empty without one.
QByteArray formatHint(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) return {};
    return path.mid(dot + 1).toLower().toLatin1();
}

// Runs `use` on a reader of the bytes. The reader first trusts the format
// the file's name gives: probing the bytes makes Qt load every image plugin
// of the system, which costs more than the decoding at start. Only a file
// that is not what its name says is read again, probed.
template <typename Use>
auto withReader(const QByteArray& bytes, const QString& path, Use use) {
    const QByteArray hint = formatHint(path);
    if (!hint.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader named(&buffer, hint);
        named.setAutoDetectImageFormat(false);
        named.setAutoTransform(false);
        if (named.canRead()) return use(named);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader probing(&buffer);
    probing.setAutoTransform(false);
    return use(probing);
}

}  // namespace

QSize skinImageSize(const QString& path, QString* problem) {
    QByteArray bytes;
    if (!readSkinFile(path, bytes, problem)) return {};
    return withReader(bytes, path, [&](QImageReader& reader) -> QSize {
        const QSize size = reader.size();
        if (!size.isValid()) {
            if (problem) *problem = path + QStringLiteral(" is not an image: ") + reader.errorString();
            return {};
        }
        if (!sizeAllowed(size)) {
            if (problem) *problem = tooLargeText(path, size);
            return {};
        }
        return size;
    });
}

QImage decodeSkinImage(const QString& path, QString* problem) {
    QByteArray bytes;
    if (!readSkinFile(path, bytes, problem)) return {};
    QImage image = withReader(bytes, path, [&](QImageReader& reader) -> QImage {
        // The header is read first: a small file may claim a huge picture.
        const QSize claimed = reader.size();
        if (claimed.isValid() && !sizeAllowed(claimed)) {
            if (problem) *problem = tooLargeText(path, claimed);
            return {};
        }
        QImage read = reader.read();
        if (read.isNull() && problem) *problem = path + QStringLiteral(" cannot be decoded: ") + reader.errorString();
        return read;
    });
    if (image.isNull()) return {};
    if (!sizeAllowed(image.size())) {
        if (problem) *problem = tooLargeText(path, image.size());
        return {};
    }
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
            row[x] = qRgba(static_cast<int>(qRed(pixel) * alpha / 255), static_cast<int>(qGreen(pixel) * alpha / 255),
                           static_cast<int>(qBlue(pixel) * alpha / 255), static_cast<int>(alpha));
        }
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace qx17
