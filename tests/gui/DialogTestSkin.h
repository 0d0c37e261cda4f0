#pragma once
// A small skin for the dialog tests, added to the window test skin: every
// dialog background and the tick boxes as solid colours, so one pixel tells
// which image the user sees. Helpers to drive the dialogs as a user would.

#include "skins/qt/SkinStyle.h"
#include "ui/UiTexts.h"

#include <QColor>
#include <QEvent>
#include <QPoint>

#include <filesystem>
#include <functional>

class QDialog;
class QWidget;

namespace qx17 {
class DropDownList;
}

namespace qx17::test {

inline const QColor kDialogColor{50, 50, 70};
inline const QColor kPaneColor{10, 100, 10};
inline const QColor kTickColor{250, 250, 250};
inline constexpr int kDialogWidth = 400;
inline constexpr int kDialogHeight = 312;

// The window test skin plus the dialog images, in skinsRoot/<name>.
void writeDialogSkin(const std::filesystem::path& skinsRoot, const QString& name = QStringLiteral("Default"));

// The style a window in this skin folder and language would hand its dialogs.
void setDialogStyle(SkinStyle& style, const std::filesystem::path& skinDir, Language language);

// Presses or releases a physical key, as X11 and Wayland report it (the XKB
// keycode, evdev code + 8), at the widget that has the focus (else `fallback`).
void sendPhysicalKey(QEvent::Type type, int evdevCode, int qtKey, QWidget* fallback);
void tapPhysicalKey(int evdevCode, int qtKey, QWidget* fallback);

// A click on a row of an open drop-down list.
void clickRow(DropDownList& list, int row);

// Shows the dialog and waits until it can take keys.
bool showAndActivate(QDialog& dialog);

// Runs `drive` on the modal dialog as soon as it is open (for code that calls exec()).
void whenModalOpens(std::function<void(QDialog&)> drive);

}  // namespace qx17::test
