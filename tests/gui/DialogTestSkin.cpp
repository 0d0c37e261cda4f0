/*
 * Builds a throwaway skin whose dialog backgrounds and tick images are each one solid colour,
 * fills a SkinStyle the way a window would for its dialogs, and drives dialogs with synthetic key
 * presses, list clicks and window activation. whenModalOpens posts its work to the event loop, so
 * it must be called before the code that calls exec().
 */
#include "DialogTestSkin.h"

#include "TestSkin.h"
#include "ui/qt/DropDownList.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qx17::test {

void writeDialogSkin(const std::filesystem::path& skinsRoot, const QString& name) {
    // The window skin is written first so the folder exists; the dialog images below are added to
    // it, or replace same-named files.
    writeTestSkin(skinsRoot, name);
    const auto dir = skinsRoot / name.toStdString();
    // All eight dialog backgrounds share one size and one colour, so a pixel read shows only
    // whether a background was drawn at all.
    for (const char* file : {"single-key.png", "combo-key.png", "fire-key.png", "media-key.png", "windows-key.png",
                             "macro-key.png", "delay-time.png", "skins.png"})
        writeSolidPng(dir / file, kDialogWidth, kDialogHeight, kDialogColor);
    writeSolidPng(dir / "Pane.png", 16, 16, kPaneColor);
    writeSolidPng(dir / "PaneMakingTick.png", 16, 16, kTickColor);
}

void setDialogStyle(SkinStyle& style, const std::filesystem::path& skinDir, Language language) {
    style.images.setSkinDir(QString::fromStdString(skinDir.string()));
    style.language = language;
    // The style keeps only a pointer to what uiTexts returns, so that object must outlive the
    // style.
    style.texts = &uiTexts(language);
    style.fonts = skinFontsFor(language);
    style.textColor = QColor(0, 255, 0);
}

void sendPhysicalKey(QEvent::Type type, int evdevCode, int qtKey, QWidget* fallback) {
    // There is no focus widget when no window of the application is active, so the fallback takes
    // the event.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    // The two zeros are the native virtual key and native modifiers; only the scan code is filled
    // in.
    QKeyEvent event(type, qtKey, Qt::NoModifier, static_cast<quint32>(evdevCode + 8), 0, 0);
    QApplication::sendEvent(target, &event);
}

void tapPhysicalKey(int evdevCode, int qtKey, QWidget* fallback) {
    sendPhysicalKey(QEvent::KeyPress, evdevCode, qtKey, fallback);
    sendPhysicalKey(QEvent::KeyRelease, evdevCode, qtKey, fallback);
}

void clickRow(DropDownList& list, int row) {
    // Scrolling first puts the row inside the viewport, so the rectangle below is one the mouse
    // can actually reach.
    list.scrollToItem(list.item(row));
    const QPoint centre = list.visualItemRect(list.item(row)).center();
    // The move comes first so hover tracking sees the pointer over the row before the click lands.
    QTest::mouseMove(list.viewport(), centre);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
}

bool showAndActivate(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    // False if the window is not active within QTest's default timeout.
    return QTest::qWaitForWindowActive(&dialog);
}

void whenModalOpens(std::function<void(QDialog&)> drive) {
    // A zero-delay timer fires only once an event loop runs, which for a modal dialog is the loop
    // exec() starts.
    QTimer::singleShot(0, [drive = std::move(drive)] {
        // Null both when no modal widget is open and when the modal widget is not a QDialog.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog open";
            return;
        }
        // On failure the dialog is still driven, so the rest of the test reports what went wrong
        // next.
        if (!QTest::qWaitForWindowExposed(dialog)) ADD_FAILURE() << "dialog not shown";
        drive(*dialog);
    });
}

}  // namespace qx17::test
