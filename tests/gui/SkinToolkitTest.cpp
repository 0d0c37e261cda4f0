/*
 * Tests the skin drawing toolkit: premultiplying images, the skin image cache and its memory
 * limit, drawing PNGs through CMemDC, CMemDC's buffering, clipped one-line text, and the fonts
 * chosen for each language. Each test builds its images in memory or writes them with
 * writeSolidPng into a TempDir. The results can then be checked pixel by pixel against known
 * colours.
 */
#include "TestSkin.h"
#include "skins/qt/SkinFonts.h"
#include "skins/qt/SkinImages.h"
#include "skins/qt/SkinText.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/PngDrawing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using test::TempDir;

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

TEST(SkinImagesTest, PremultipliesWithTruncation) {
    struct Case {
        QRgb straight;
        QRgb premultiplied;
    };
    // Each channel becomes channel*alpha/255 rounded down. In the last case 10*1/255 and 30*1/255
    // are both below 1 and become 0, while alpha stays 1, which rounding to nearest would also
    // give but shows nothing is rounded up.
    const Case cases[] = {
        {qRgba(200, 100, 50, 0), qRgba(0, 0, 0, 0)},           // fully transparent becomes black
        {qRgba(200, 100, 50, 255), qRgba(200, 100, 50, 255)},  // opaque is unchanged
        {qRgba(255, 1, 254, 128), qRgba(128, 0, 127, 128)},    // 255*128/255 = 128, 254*128/255 = 127.5 -> 127
        {qRgba(10, 20, 30, 1), qRgba(0, 0, 0, 1)},
    };
    // One row with one pixel per case, so pixel i is checked against cases[i].
    QImage image(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < image.width(); ++i) image.setPixel(i, 0, cases[i].straight);
    premultiplyTruncating(image);
    // The format must change to premultiplied as well, or Qt would premultiply the pixels a second
    // time when drawing.
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < image.width(); ++i) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(0));
        EXPECT_EQ(row[i], cases[i].premultiplied) << "pixel " << i;
    }
}

// Two skin folders hold x.png in different colours, so the colour shows which folder an image came
// from.
TEST(SkinImagesTest, DecodesOnceAndForgetsOnSkinChange) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a");
    test::writeSolidPng(dir / "a" / "x.png", 4, 4, Qt::red);
    std::filesystem::create_directories(dir / "b");
    test::writeSolidPng(dir / "b" / "x.png", 4, 4, Qt::blue);

    SkinImages images(qpath(dir / "a"));
    EXPECT_EQ(images.image("/x.png").pixelColor(0, 0), QColor(Qt::red));
    images.image("/x.png");
    images.image("/missing.png");
    images.image("/missing.png");
    // The count is 1 for x.png plus 1 for the first missing lookup; the repeat of each is answered
    // from the cache.
    EXPECT_EQ(images.decodeCount(), 2) << "a drawn or missing image is not read again";
    EXPECT_TRUE(images.image("/missing.png").isNull());

    // Changing the skin folder is expected to drop the cache, so x.png is read again from b and
    // the count goes to 3.
    images.setSkinDir(qpath(dir / "b"));
    EXPECT_EQ(images.image("/x.png").pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(images.decodeCount(), 3);
}

TEST(SkinImagesTest, ImagesDecodedAheadCountTowardsTheSkinsMemoryLimit) {
    // Pictures decoded on another thread before the window are held to the
    // same total as those the window decodes: past it they are missing.
    SkinImages images;
    const int side = 4096;
    // Each picture is 4096*4096*4 = 67,108,864 bytes, and fitting is the number of whole pictures
    // within kMaxSkinMemory, rounded down.
    const std::size_t each = std::size_t{side} * side * 4;
    const auto fitting = static_cast<int>(kMaxSkinMemory / each);
    for (int i = 0; i < fitting; ++i)
        images.adopt(QStringLiteral("/big%1.png").arg(i), QImage(side, side, QImage::Format_ARGB32));
    for (int i = 0; i < fitting; ++i) EXPECT_FALSE(images.image(QStringLiteral("/big%1.png").arg(i)).isNull()) << i;
    // The leftover below one picture is smaller than this picture's 64 MiB, so it goes past the
    // limit and its lookup must return a null image.
    images.adopt(QStringLiteral("/onemore.png"), QImage(side, side, QImage::Format_ARGB32));
    EXPECT_TRUE(images.image(QStringLiteral("/onemore.png")).isNull());
}

TEST(PngDrawingTest, BlendsAlphaAndCopiesOpaqueImages) {
    TempDir dir;
    // White at alpha 128 over black gives 255*128/255 = 128 in each channel; the opaque blue is
    // written without alpha and must be copied unchanged.
    test::writeSolidPng(dir / "half.png", 2, 2, QColor(255, 255, 255, 128));
    test::writeSolidPng(dir / "solid.png", 2, 2, QColor(0, 0, 255));
    SkinImages images(qpath(dir.path()));
    QWidget window;
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The pixel checks come after this scope, once the device context is destroyed.
        CMemDC dc(window, canvas);
        EXPECT_TRUE(DrawPngQuiet(&dc, images, "/half.png", 1, 1));
        EXPECT_TRUE(DrawPngQuiet(&dc, images, "/solid.png", 5, 5));
    }
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(128, 128, 128)) << "white at half alpha over black";
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::black)) << "drawn at its position only";
    EXPECT_EQ(canvas.pixelColor(6, 6), QColor(0, 0, 255));
    // The 2x2 image at (5,5) covers 5 and 6 only, so (7,7) must stay black.
    EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::black)) << "drawn at its natural size";
}

TEST(PngDrawingTest, MissingImageIsReportedOnlyByLoadPng) {
    TempDir dir;
    SkinImages images(qpath(dir.path()));
    QWidget window;
    QImage canvas(4, 4, QImage::Format_RGB32);
    test::RecordingMessageSink messages;
    CMemDC dc(window, canvas);
    // The quiet variant fails without a message, and the one LoadPng call that has a context adds
    // exactly one message.
    EXPECT_FALSE(DrawPngQuiet(&dc, images, "/gone.png", 0, 0));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(LoadPng(messages, &dc, images, "/gone.png", 0, 0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "LoadPng---Load image failed.");
    EXPECT_EQ(messages.messages[0].caption, "vortane");
    EXPECT_FALSE(LoadPng(messages, nullptr, images, "/gone.png", 0, 0));
    EXPECT_EQ(messages.messages.size(), 1u) << "a null context returns at once";
}

TEST(CMemDCTest, BuffersInTargetCoordinatesAndCopiesOnce) {
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        // The buffer covers target pixels 4 to 6 in each direction, and the fill at (5,5) is given
        // in target coordinates, not buffer ones.
        CMemDC dc(painter, QRect(4, 4, 3, 3));
        dc.painter()->fillRect(QRect(5, 5, 1, 1), Qt::red);
        EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white)) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(3, 3), QColor(Qt::white)) << "outside the rectangle stays";
}

TEST(SkinTextTest, CentresOneLineInItsRectangleAndClipsToIt) {
    QWidget window;
    QImage canvas(200, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    const SkinFonts fonts = skinFontsFor(Language::English);
    {
        CMemDC dc(window, canvas);
        // The region is 100 pixels wide from x 50 to 150, and twenty-eight M's are far wider, so
        // clipping must cut the line at both sides.
        drawSkinText(dc, Region{50, 10, 150, 30}, "MMMMMMMMMMMMMMMMMMMMMMMMMMMM", TextAlign::Centre, fonts.normal,
                     Qt::green);
    }
    // Only pixels with green above 100 count as ink, so faint edge pixels do not.
    auto greenIn = [&](int left, int right) {
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = left; x < right; ++x)
                if (canvas.pixelColor(x, y).green() > 100) return true;
        return false;
    };
    EXPECT_TRUE(greenIn(50, 150));
    EXPECT_FALSE(greenIn(0, 50)) << "text is clipped to its rectangle";
    EXPECT_FALSE(greenIn(150, 200));
}

TEST(SkinFontsTest, FacesAndSizesByLanguage) {
    struct Case {
        Language language;
        QString normalFace, titleFace, fallbackFace;
        int normalPx;
    };
    const Case cases[] = {
        {Language::English, "Arial", "Tahoma", "Liberation Sans", 14},
        {Language::Russian, "Arial", "Tahoma", "Liberation Sans", 14},
        {Language::SimplifiedChinese, "宋体", "宋体", "WenQuanYi Micro Hei", 13},
        {Language::TraditionalChinese, "黑体", "黑体", "WenQuanYi Micro Hei", 13},
    };
    for (const Case& c : cases) {
        const SkinFonts fonts = skinFontsFor(c.language);
        EXPECT_EQ(fonts.normal.families().value(0), c.normalFace);
        EXPECT_EQ(fonts.normal.families().value(1), c.fallbackFace);
        EXPECT_EQ(fonts.title.families().value(0), c.titleFace);
        // Cell heights: the lines fit, one pixel more of em would not.
        for (const auto& [font, cell] : {std::pair{fonts.normal, c.normalPx}, std::pair{fonts.title, 18}}) {
            const QFontMetrics metrics(font);
            EXPECT_LE(metrics.ascent() + metrics.descent(), cell);
            QFont bigger = font;
            bigger.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(bigger).ascent() + QFontMetrics(bigger).descent(), cell);
        }
        EXPECT_EQ(fonts.title.weight(), QFont::Bold);
        EXPECT_EQ(fonts.normal.weight(), QFont::Normal);
    }
    // The fallback faces installed with the program are what the user gets.
    EXPECT_EQ(QFontInfo(skinFontsFor(Language::English).normal).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(skinFontsFor(Language::SimplifiedChinese).normal).family(), "WenQuanYi Micro Hei");
}

}  // namespace
}  // namespace qx17
