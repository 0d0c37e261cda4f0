#pragma once
// Whether a skin can be the main window's skin, judged by its main picture
// ("/main.png"): there, readable, and of a size the window can use on the
// screen (see ui/SkinPictureSize.h).

#include <QSize>
#include <QString>

class QWidget;

namespace qx17 {

// Why a main picture of `picture` pixels cannot be used on the screen of
// `widget`; empty when it can. `fallbackDir` is the folder of the skin that
// would be used instead.
QString mainPictureSizeProblem(QSize picture, const QString& fallbackDir, const QWidget* widget);

// The same for the skin in `skinDir`, also when its picture is missing or broken.
QString mainPictureProblem(const QString& skinDir, const QString& fallbackDir, const QWidget* widget);

}  // namespace qx17
