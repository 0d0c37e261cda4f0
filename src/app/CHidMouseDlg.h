#pragma once
// The main window: one skinned picture whose fixed rectangles act as
// buttons, with two pages. It owns the notification-area icon's behaviour,
// the link to the mouse and the settings being edited. Closing it only
// hides it; the program ends through the tray menu's Exit or the window's own
// close button.

#include "app/HoverTracker.h"
#include "app/MainWindowStartup.h"
#include "app/SendToMouse.h"
#include "buttons/AssignmentDialogs.h"
#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "common/Sleeper.h"
#include "desktop/pointer/PointerSettings.h"
#include "desktop/pointer/PointerSettingsApply.h"
#include "device/MouseLink.h"
#include "macros/DelayDialog.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"
#include "settings/SettingsRecord.h"
#include "skins/qt/SkinSelection.h"
#include "skins/qt/SkinStyle.h"
#include "ui/ColourChooser.h"
#include "ui/qt/MainPage.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <future>
#include <memory>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QSocketNotifier;

namespace qx17 {

class HeldLinkListener;
class KeyboardNavigator;
class NotificationArea;

// What the window works with; everything outside the window itself.
struct MainWindowContext {
    std::filesystem::path configDir;  // config.bin, str.ini, record.ini
    std::filesystem::path skinsRoot;  // one folder per skin
    HidEnumerator& enumerator;
    HotplugMonitor* monitor = nullptr;  // null: no plug and unplug notices
    Sleeper& sleeper;
    MessageSink& messages;
    DebugLog& log;
    NotificationArea& notificationArea;
    // The seams to dialogs and the desktop; null: the window's own stand-ins
    // (dialogs answer Cancel, pointer settings stay in memory).
    AssignmentDialogs* assignmentDialogs = nullptr;
    DelayDialog* delayDialog = nullptr;
    ColourChooser* colourChooser = nullptr;
    PointerSettings* pointerSettings = nullptr;
    // Every folder skins are looked for in, searched in order (the user's own
    // first); empty: skinsRoot alone.
    std::vector<std::filesystem::path> skinFolders = {};
    // The first page's pictures, decoding since before the window was made
    // (see MainWindowStartup::startFirstPageImages); used when the window ends up
    // with the same skin folder.
    std::future<FirstPageImages> firstPageImages = {};
    // Asked when another program changed the settings files while the
    // window holds edits not yet applied: true reloads them, false keeps
    // the window's. Empty: a message box asks the user.
    std::function<bool(const QString& question)> askReload = {};
};

class CHidMouseDlg final : public QWidget, public PageHost, private MouseLinkListener {
    Q_OBJECT
public:
    explicit CHidMouseDlg(MainWindowContext context, QWidget* parent = nullptr);
    ~CHidMouseDlg() override;

    // A link whose start (discovery and probe) already runs on another
    // thread with `listener` as its listener, so that the probe overlaps the
    // toolkit's own start; initialise() waits for it instead of starting one.
    void adoptStartingLink(std::unique_ptr<HeldLinkListener> listener, std::unique_ptr<MouseLink> link,
                           std::future<void> started);

    // The window's start-up, in order: tray icon, mouse, settings, language,
    // labels and skin, picture and fonts, and the Basic page when a mouse is there.
    void initialise();

    // Tray icon clicked: shows the window while the mouse is there, else
    // repeats the "did not detect" notice.
    void showFromNotificationArea();
    // Shows the window (centred the first time).
    void showWindow();
    // Hides the window; without a notification area it is minimised instead,
    // so it can still be brought back.
    void hideWindow();
    // Without a notification area the window is the only way in: it shows at
    // start, and whenever the area goes away. Once an area appears, a window
    // shown only for this hides again.
    void showAsFallback();

    void showBasicPage();
    void showAdvancedPage();
    int currentPage() const { return m_currentPage; }
    MainPage* shownPage() const { return m_page; }

    const QImage& canvas() const { return m_canvas; }
    const Labels& labels() const { return m_labels; }
    bool mousePresent() const;
    bool redrawPending() const { return m_redrawPending; }
    // Tab order, focus mark and accessible objects of the drawn controls.
    KeyboardNavigator& navigator() { return *m_navigator; }
    MouseLink* mouseLink() { return m_link.get(); }

    // PageHost
    SkinStyle& style() override { return m_style; }
    SettingsState& settings() override { return m_settings; }
    Labels& labels() override { return m_labels; }
    int sensorType() const override;
    QWidget* hostWidget() override { return this; }
    void repaintThroughCanvas(const std::function<void(CMemDC&)>& draw) override;
    MessageSink& messages() override { return m_context.messages; }
    AssignmentDialogs& assignmentDialogs() override;
    DelayDialog& delayDialog() override;
    ColourChooser& colourChooser() override;
    PointerSettings& pointerSettings() override;
    void settingsFilesWritten() override;

    // Looks whether another program changed config.bin, str.ini or
    // record.ini since the window last read or wrote them, and if so
    // reloads them (no edits pending) or asks the user. The folder watcher
    // calls it; tests may too. True when the user chose to reload over
    // edits of the window's own.
    bool checkOutsideChange();
    // The window's edits differ from what was last loaded or applied.
    bool hasUnappliedEdits() const;

signals:
    // The tray menu's Exit or the close button: the program ends with status 0.
    void exitRequested();
    // A click on empty background asked the window manager to move the window.
    void windowDragRequested();
    // The window has been painted on screen for the first time.
    void firstShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // MouseLinkListener
    void deviceNotice(const DeviceNotice& notice) override;
    void hideRequested() override;
    void linkProblem(const Message& message) override;
    void noticePending() override;

    void loadSettings();
    // Chooses the language's texts; its fonts are built on another thread
    // until the first page is shown.
    void loadLanguage();
    void loadLabelsAndSkin();
    // The window takes the size of the skin's background.
    void loadPicture();
    void reloadLabels();
    void writeDefaultLabels();
    // Makes the canvas exist; `cover` is the page background about to be drawn over it.
    void prepareCanvas(const QImage* cover);

    void showPage(MainPage& page);
    void redrawCurrentPage();
    std::vector<SkinButton> globalButtons() const;
    void rebuildHoverButtons();

    // Reads the three files again: record, snapshot, labels; redraws.
    void reloadFromFiles();
    void watchSettingsFolder();
    // Takes note of the files as they are now: what the window itself wrote.
    void rememberFiles();

    // A left click at a point of the window; false when no region took it.
    bool clickAt(QPoint point);
    // The window's controls for the keyboard and assistive technology, in reading order.
    std::vector<DrawnControl> drawnControls();

    void onOk();
    void onApply();
    void onCancel();
    void openSkinDialog();
    bool applySettings();
    void openWebAddress();
    void exitProgram();
    void onHotplug();
    void trayAvailabilityChanged(bool available);
    void applyWindowFlags();

    MainWindowContext m_context;
    CancellingAssignmentDialogs m_cancellingDialogs;
    CancellingDelayDialog m_cancellingDelayDialog;
    CancellingColourChooser m_cancellingColourChooser;
    InMemoryPointerSettings m_memoryPointerSettings;
    // Hands the pointer levels to the desktop; remembers what it has told the user.
    PointerSettingsApply m_pointerApply;
    SettingsState m_settings;
    LabelStore m_labelStore;
    SettingsFolder m_folder;
    SettingsFolder::Stamp m_knownFiles{};
    QFileSystemWatcher* m_folderWatcher = nullptr;
    QTimer m_folderCheck;
    bool m_askingAboutFiles = false;
    Labels m_labels;
    // The labels as last loaded or applied; Cancel returns to them with the record.
    Labels m_appliedLabels;
    SkinStyle m_style;
    SkinSelection m_skins;
    QImage m_canvas;
    QSize m_canvasSize;
    bool m_canvasReady = false;

    // Declared before the link: its listener outlives the link.
    MainWindowStartup m_startup;
    std::unique_ptr<MouseLink> m_link;
    SendToMouse m_sender;
    QSocketNotifier* m_hotplugNotifier = nullptr;

    std::unique_ptr<MainPage> m_basicPage;
    std::unique_ptr<MainPage> m_advancedPage;
    MainPage* m_page = nullptr;
    int m_currentPage = 0;
    bool m_basicInitialised = false;
    bool m_redrawPending = false;

    KeyboardNavigator* m_navigator = nullptr;  // a child of the window
    HoverTracker m_hover;

    // Shown because there was no notification area, and not used since.
    bool m_shownAsFallback = false;
};

}  // namespace qx17
