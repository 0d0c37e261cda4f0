#pragma once
// One page of the main window. The window draws what both pages share (the
// title bar, the page and bottom buttons, the title); a page draws its
// background, headings and controls, answers clicks on its own regions and
// owns the child controls it creates while shown.

#include "settings/LabelStore.h"
#include "skins/qt/SkinStyle.h"
#include "ui/qt/DrawnControl.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qx17 {

struct SettingsState;
class AssignmentDialogs;
class ColourChooser;
class DelayDialog;
class MessageSink;
class PointerSettings;

// What a page may use of the window it lives in.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual SkinStyle& style() = 0;
    virtual SettingsState& settings() = 0;
    // The button labels of both key configurations, owned by the window.
    virtual Labels& labels() = 0;
    // The sensor type the mouse last reported (selects the DPI scale).
    virtual int sensorType() const = 0;
    virtual QWidget* hostWidget() = 0;
    // One repaint through the canvas: `draw` paints the change onto the
    // window's picture and the window shows it.
    virtual void repaintThroughCanvas(const std::function<void(CMemDC&)>& draw) = 0;
    // The program's message boxes ("Warning", "Info", "error").
    virtual MessageSink& messages() = 0;
    // Seams to the modal dialogs and the desktop.
    virtual AssignmentDialogs& assignmentDialogs() = 0;
    virtual DelayDialog& delayDialog() = 0;
    virtual ColourChooser& colourChooser() = 0;
    virtual PointerSettings& pointerSettings() = 0;
    // A page wrote one of the settings files itself (a macro's Confirm,
    // loop count or deletion), so the window does not take it for another
    // program's change.
    virtual void settingsFilesWritten() {}
};

class MainPage {
public:
    explicit MainPage(PageHost& host) : m_host(host) {}
    virtual ~MainPage() = default;
    MainPage(const MainPage&) = delete;
    MainPage& operator=(const MainPage&) = delete;

    virtual int number() const = 0;  // 1 = Basic, 2 = Advanced
    virtual QString backgroundImage() const = 0;
    virtual QString title() const = 0;

    // Headings and the controls in their current state, after the background.
    virtual void paint(CMemDC& dc) = 0;
    // The page's own hover regions, drawn normal by paint().
    virtual std::vector<SkinButton> hoverButtons() const = 0;

    // Closes the page's open lists that the click misses, then tests the
    // page's regions in order. True when a region took the click.
    virtual bool click(QPoint point) = 0;

    // The page's controls for the keyboard and assistive technology, in
    // reading order; `click` runs a left click at a point of the window.
    virtual std::vector<DrawnControl> drawnControls(const std::function<void(QPoint)>& /*click*/) { return {}; }

    // Child controls (lists, edit fields) live only while the page is shown.
    virtual void createControls() {}
    virtual void destroyControls() {}

protected:
    PageHost& m_host;
};

}  // namespace qx17
