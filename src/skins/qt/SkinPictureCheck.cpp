/*
 * Decides whether a skin's main picture can serve as the main window's background.
 * mainPictureProblem reads the picture's size from its header via skinImageSize.
 * mainPictureSizeProblem then passes that size, the available screen size and the fallback skin's
 * picture size to the platform-neutral qx17::mainPictureSizeProblem and converts its text to a
 * QString; an empty result means the picture is usable.
 */
#include "skins/qt/SkinPictureCheck.h"

#include "skins/SkinPictureSize.h"
#include "skins/qt/SkinImages.h"
#include "ui/qt/MainWindowRegions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qx17 {

// The minimum is the window's own rectangles; keep them together.
static_assert(mainwindow::kCancel.right <= kMainPictureMinimum.width &&
              mainwindow::kClose.right <= kMainPictureMinimum.width);
// The lowest controls, too, must lie inside the minimum picture height.
static_assert(mainwindow::kWebAddress.bottom <= kMainPictureMinimum.height &&
              mainwindow::kOk.bottom <= kMainPictureMinimum.height);

namespace {

const QString kMainPicture = QStringLiteral("/main.png");

PixelSize pixels(QSize size) { return {size.width(), size.height()}; }

}  // namespace

QString mainPictureSizeProblem(QSize picture, const QString& fallbackDir, const QWidget* widget) {
    // Prefers the widget's own screen, then the primary screen; with neither, the screen size is
    // invalid.
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->availableGeometry().size() : QSize();
    const QSize fallback = skinImageSize(fallbackDir + kMainPicture);
    // Invalid sizes, whether of a screen or an unreadable fallback picture, are passed on as 0x0.
    return QString::fromStdString(qx17::mainPictureSizeProblem(pixels(picture),
                                                               pixels(screenSize.isValid() ? screenSize : QSize(0, 0)),
                                                               pixels(fallback.isValid() ? fallback : QSize(0, 0))));
}

QString mainPictureProblem(const QString& skinDir, const QString& fallbackDir, const QWidget* widget) {
    QString problem;
    const QSize size = skinImageSize(skinDir + kMainPicture, &problem);
    // A generic sentence stands in when the failure left no reason.
    if (!size.isValid())
        return problem.isEmpty() ? skinDir + kMainPicture + QStringLiteral(" cannot be read") : problem;
    return mainPictureSizeProblem(size, fallbackDir, widget);
}

}  // namespace qx17
