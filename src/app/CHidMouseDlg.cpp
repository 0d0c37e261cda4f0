#include "app/CHidMouseDlg.h"
#include "ui/FixedTexts.h"

#include "app/HeldLinkListener.h"
#include "app/MainWindowButtons.h"
#include "buttons/ButtonLabels.h"
#include "desktop/tray/NotificationArea.h"
#include "device/Notice.h"
#include "edit/RecordMending.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroStore.h"
#include "settings/ConfigFile.h"
#include "skins/qt/CSkinsDialog.h"
#include "skins/qt/SkinText.h"
#include "ui/qt/AdvancedPage.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/KeyboardNavigator.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PngDrawing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>

namespace qx17 {

using namespace mainwindow;

namespace {

bool isOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

}  // namespace

CHidMouseDlg::CHidMouseDlg(MainWindowContext context, QWidget* parent)
    : QWidget(parent),
      m_context(std::move(context)),
      m_pointerApply(pointerSettings(), m_context.messages),
      m_labelStore(m_context.configDir / "str.ini"),
      m_folder(m_context.configDir),
      m_skins(m_style, m_context.skinFolders, m_context.skinsRoot, m_context.messages, m_context.log),
      m_sender(m_folder, m_context.messages, m_context.log),
      m_hover(*this) {
    applyWindowFlags();
    // The name a task bar or window list shows.
    setWindowTitle(QString::fromUtf8(kProgramName.data(), kProgramName.size()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_basicPage = std::make_unique<BasicPage>(*this);
    m_advancedPage = std::make_unique<AdvancedPage>(*this, m_context.configDir / "record.ini", m_pointerApply);
    qApp->installEventFilter(this);
    m_navigator = new KeyboardNavigator(
        *this, [this] { return drawnControls(); }, [this] { return m_style.textColor; });
}

AssignmentDialogs& CHidMouseDlg::assignmentDialogs() {
    return m_context.assignmentDialogs ? *m_context.assignmentDialogs : m_cancellingDialogs;
}

DelayDialog& CHidMouseDlg::delayDialog() {
    return m_context.delayDialog ? *m_context.delayDialog : m_cancellingDelayDialog;
}

ColourChooser& CHidMouseDlg::colourChooser() {
    return m_context.colourChooser ? *m_context.colourChooser : m_cancellingColourChooser;
}

PointerSettings& CHidMouseDlg::pointerSettings() {
    return m_context.pointerSettings ? *m_context.pointerSettings : m_memoryPointerSettings;
}

CHidMouseDlg::~CHidMouseDlg() {
    // The navigator describes the pages; it goes while they still exist.
    delete m_navigator;
    m_navigator = nullptr;
    qApp->removeEventFilter(this);
    m_startup.letLinkFinish();
    if (m_link) m_link->shutdown();
}

void CHidMouseDlg::initialise() {
    NotificationArea& tray = m_context.notificationArea;
    connect(&tray, &NotificationArea::activated, this, &CHidMouseDlg::showFromNotificationArea, Qt::UniqueConnection);
    connect(&tray, &NotificationArea::exitChosen, this, &CHidMouseDlg::exitProgram, Qt::UniqueConnection);
    connect(&tray, &NotificationArea::trayAvailabilityChanged, this, &CHidMouseDlg::trayAvailabilityChanged,
            Qt::UniqueConnection);
    QElapsedTimer clock;
    clock.start();
    auto step = [&](const char* name) { m_context.log.tracef("start-up: %s at %lld ms\n", name, clock.elapsed()); };
    tray.addIcon();
    step("tray icon");

    if (!m_link) m_link = m_startup.startLink(m_context.enumerator, m_context.sleeper, m_context.log);
    if (m_context.monitor) {
        m_hotplugNotifier = new QSocketNotifier(m_context.monitor->descriptor(), QSocketNotifier::Read, this);
        connect(m_hotplugNotifier, &QSocketNotifier::activated, this, &CHidMouseDlg::onHotplug);
    }

    loadSettings();
    loadLanguage();
    loadLabelsAndSkin();
    m_appliedLabels = m_labels;
    rememberFiles();
    watchSettingsFolder();
    m_startup.prefetchImages(m_context.firstPageImages, m_style.images.skinDir());
    step("settings, language, labels");
    loadPicture();
    step("background");
    m_startup.waitForLink(static_cast<MouseLinkListener&>(*this));
    step("mouse probed");

    // Notices of the start (detected / not detected) wait for the language.
    for (const DeviceNotice& notice : m_startup.finish()) deviceNotice(notice);

    rebuildHoverButtons();
    if (mousePresent()) showBasicPage();
    // Whatever runs after the start finds the fonts ready.
    m_startup.takeFonts(m_style);
    step("first page");
}

void CHidMouseDlg::adoptStartingLink(std::unique_ptr<HeldLinkListener> listener, std::unique_ptr<MouseLink> link,
                                     std::future<void> started) {
    m_startup.adoptStartingLink(std::move(listener), std::move(started));
    m_link = std::move(link);
}

void CHidMouseDlg::loadSettings() {
    if (loadConfigFile(m_context.configDir / kConfigFileName, m_settings, m_context.messages, m_context.log) ==
        ConfigLoad::Loaded)
        mendLoadedRecord(m_settings.record, m_context.messages);
    // A record.ini that cannot be read, or whose macro list stops early, is
    // said once at start; the macro page would only show fewer macros.
    for (const std::string& problem : MacroStore(m_context.configDir / "record.ini").problems())
        m_context.messages.show({problem, "Warning", MessageKind::Warning});
    // Cancel returns to the state loaded here until the first OK or Apply.
    m_settings.takeSnapshot();
}

void CHidMouseDlg::loadLanguage() {
    m_style.language = languageFromCode(m_labelStore.languageCode());
    m_style.texts = &uiTexts(m_style.language);
    m_startup.startFonts(m_style.language);
    m_context.notificationArea.setExitText(qs(m_style.texts->exit));
}

void CHidMouseDlg::loadLabelsAndSkin() {
    SkinValues skin;
    if (const auto problem = m_labelStore.load(m_style.texts->languageSection, m_labels, skin))
        m_context.messages.show({labelFileProblemText(*problem), {}, MessageKind::Warning});
    m_skins.wearStored(skin);
}

void CHidMouseDlg::reloadLabels() {
    SkinValues ignored;
    m_labelStore.load(m_style.texts->languageSection, m_labels, ignored);
}

void CHidMouseDlg::writeDefaultLabels() {
    const auto defaults = defaultButtonLabels(*m_style.texts);
    Labels labels;
    for (std::size_t slot = 0; slot < kButtonSlots; ++slot) {
        labels[labelIndex(1, static_cast<int>(slot))] = std::string(defaults[slot]);
        labels[labelIndex(2, static_cast<int>(slot))] = std::string(defaults[slot]);
    }
    // Until the first OK every start lands here; a file that already holds
    // the defaults is left alone.
    if (labels == m_labels) return;
    m_labels = labels;
    m_appliedLabels = m_labels;
    const auto held = m_folder.lock();
    if (!held) {
        m_context.log.tracef("labels not saved: %s\n", held.error().message.c_str());
        return;
    }
    if (auto saved = m_labelStore.saveLabels(m_style.texts->languageSection, m_labels); !saved)
        m_context.log.tracef("labels not saved: %s\n", saved.error().message.c_str());
    rememberFiles();
}

void CHidMouseDlg::loadPicture() {
    // The picture itself is decoded when first needed: when a page is drawn
    // over all of it at once, it is never needed at all.
    m_canvasSize = m_skins.backgroundSize(this);
    setFixedSize(std::max(1, m_canvasSize.width()), std::max(1, m_canvasSize.height()));
    m_canvasReady = !m_canvasSize.isValid();
}

void CHidMouseDlg::prepareCanvas(const QImage* cover) {
    if (m_canvasReady) return;
    m_canvasReady = true;
    // The canvas has the screen's pixel density: texts and the skin's
    // double-density images are drawn at the screen's resolution, while all
    // rectangles stay in the window's own pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(m_canvasSize) * ratio).toSize();
    const bool covered = cover && !cover->isNull() && cover->width() >= m_canvasSize.width() &&
                         cover->height() >= m_canvasSize.height() && isOpaque(*cover);
    if (covered) {
        m_canvas = QImage(pixels, QImage::Format_RGB32);
        m_canvas.setDevicePixelRatio(ratio);
        return;
    }
    // The canvas holds the whole current picture of the window; the screen is
    // refreshed only from it.
    m_canvas = decodeSkinImage(m_style.images.pathOf(QStringLiteral("/main.png")));
    if (m_canvas.isNull()) return;
    m_canvas = m_canvas.convertToFormat(QImage::Format_RGB32);
    if (ratio != 1.0) {
        m_canvas.setDevicePixelRatio(1.0);
        m_canvas = m_canvas.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_canvas.setDevicePixelRatio(ratio);
    }
}

bool CHidMouseDlg::mousePresent() const { return m_link && m_link->present(); }

int CHidMouseDlg::sensorType() const { return m_link ? m_link->sensorType() : 0; }

// ---------------------------------------------------------------------------
// Showing and hiding

void CHidMouseDlg::showWindow() {
    if (m_startup.takeCentring()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CHidMouseDlg::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    // With a notification area the window has no task-bar button; without one
    // it needs it, or a hidden window could not be brought back.
    flags |= m_context.notificationArea.hasTray() ? Qt::Tool : Qt::Window;
    setWindowFlags(flags);
}

void CHidMouseDlg::showAsFallback() {
    showWindow();
    m_shownAsFallback = true;
}

void CHidMouseDlg::trayAvailabilityChanged(bool available) {
    // Changing the window's kind unmaps it; it comes back as the user had it.
    const bool wasOpen = isVisible() && !isMinimized() && !m_shownAsFallback;
    const QPoint position = pos();
    applyWindowFlags();
    if (available) {
        // As if the program had started with the notification area: the
        // icon is the way in, the window stays only if the user is using it.
        m_shownAsFallback = false;
        if (wasOpen) {
            move(position);
            showWindow();
        }
        return;
    }
    // The area went away: the window must be reachable again.
    if (wasOpen) {
        move(position);
        showWindow();
    } else {
        showAsFallback();
    }
}

void CHidMouseDlg::hideWindow() {
    m_shownAsFallback = false;
    if (m_context.notificationArea.hasTray())
        hide();
    else
        showMinimized();
}

void CHidMouseDlg::showFromNotificationArea() {
    if (!mousePresent()) {
        deviceNotice({kNoticeMouseNotDetected, 0});
        return;
    }
    if (m_redrawPending) {
        m_redrawPending = false;
        redrawCurrentPage();
    } else if (!m_basicInitialised) {
        showBasicPage();
    }
    showWindow();
    m_shownAsFallback = false;
}

void CHidMouseDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hideWindow();
}

void CHidMouseDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Without a notification area, bringing the window back from the task
    // bar is what a click on the tray icon is elsewhere.
    if (event->type() == QEvent::WindowStateChange && !m_context.notificationArea.hasTray()) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && m_redrawPending && mousePresent()) {
            m_redrawPending = false;
            redrawCurrentPage();
        }
    }
}

bool CHidMouseDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Escape only hide the window, whichever of its controls has
    // the focus; they never act as OK or Cancel.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == this) {
                hideWindow();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Drawing

void CHidMouseDlg::paintEvent(QPaintEvent* event) {
    prepareCanvas(nullptr);
    QPainter painter(this);
    if (m_canvas.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        // The canvas may hold more pixels than the window has (a scaled screen).
        const qreal ratio = m_canvas.devicePixelRatio();
        for (const QRect& r : event->region())
            painter.drawImage(QRectF(r), m_canvas, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }
    if (m_navigator) m_navigator->paintFocusMark(painter);
    if (isVisible() && m_startup.takeFirstPaint()) {
        QTimer::singleShot(0, this, &CHidMouseDlg::firstShown);
    }
}

void CHidMouseDlg::repaintThroughCanvas(const std::function<void(CMemDC&)>& draw) {
    prepareCanvas(nullptr);
    CMemDC dc(*this, m_canvas);
    if (dc.painter()) draw(dc);
}

std::vector<SkinButton> CHidMouseDlg::globalButtons() const { return mainWindowButtons(*m_style.texts); }

void CHidMouseDlg::rebuildHoverButtons() {
    std::vector<SkinButton> buttons = globalButtons();
    if (m_page) {
        auto own = m_page->hoverButtons();
        buttons.insert(buttons.end(), own.begin(), own.end());
    }
    m_hover.setButtons(std::move(buttons));
}

void CHidMouseDlg::showBasicPage() {
    if (m_currentPage == 1) return;
    if (!m_basicInitialised) {
        m_basicInitialised = true;
        // First showing: the mouse's sensor settings are read (for the DPI
        // scale) and sent back; until the first OK or Apply the labels are
        // the language's defaults.
        if (m_link) m_link->exchangeSensor();
        if (m_settings.firstRunFlag == 0) writeDefaultLabels();
    }
    showPage(*m_basicPage);
}

void CHidMouseDlg::showAdvancedPage() {
    if (m_currentPage == 2) return;
    showPage(*m_advancedPage);
}

void CHidMouseDlg::showPage(MainPage& page) {
    if (m_page && m_page != &page) m_page->destroyControls();
    m_page = &page;
    m_currentPage = page.number();
    m_startup.takeFonts(m_style);
    m_startup.adoptImages(m_style.images);
    rebuildHoverButtons();
    prepareCanvas(&m_style.images.image(page.backgroundImage()));
    repaintThroughCanvas([&](CMemDC& dc) {
        DrawPngQuiet(&dc, m_style.images, page.backgroundImage(), 0, 0);
        for (const SkinButton& button : globalButtons()) drawSkinButton(dc, m_style, button, false);
        page.paint(dc);
        drawSkinText(dc, kPageTitle, page.title(), TextAlign::Left, m_style.fonts.title, m_style.textColor);
        drawSkinText(dc, kWebAddress, qs(m_style.texts->webAddress), TextAlign::Centre, m_style.fonts.normal,
                     m_style.textColor);
    });
    page.createControls();
    m_navigator->refresh();
}

void CHidMouseDlg::redrawCurrentPage() {
    MainPage* page = m_page ? m_page : m_basicPage.get();
    if (m_page) m_page->destroyControls();
    m_currentPage = 0;
    m_page = nullptr;
    if (page == m_basicPage.get()) {
        reloadLabels();
        showBasicPage();
    } else {
        showAdvancedPage();
    }
}

// ---------------------------------------------------------------------------
// Hover

void CHidMouseDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_hover.takeDrag() && (event->buttons() & Qt::LeftButton))
        if (QWindow* handle = windowHandle()) handle->startSystemMove();
    m_hover.moved(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

// ---------------------------------------------------------------------------
// Clicks

void CHidMouseDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_shownAsFallback = false;  // the user is using the window
    if (clickAt(event->position().toPoint())) return;
    // Empty background: the window follows the pointer once it moves with
    // the button still down. Asked for at the press, a window manager that
    // sees the release first (a very short click) would keep moving the
    // window with no button held.
    if (isVisible() && !isMinimized()) {
        emit windowDragRequested();
        m_hover.armDrag();
    }
}

void CHidMouseDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_hover.disarmDrag();
    QWidget::mouseReleaseEvent(event);
}

bool CHidMouseDlg::clickAt(QPoint point) {
    // Global regions first. OK, Apply, Skins and Cancel let the click go on
    // to the page and to the window drag.
    if (kOk.contains(point)) onOk();
    if (kApply.contains(point)) onApply();
    if (kSkins.contains(point)) openSkinDialog();
    if (kHide.contains(point)) {
        hideWindow();
        return true;
    }
    if (kClose.contains(point)) {
        exitProgram();
        return true;
    }
    if (kPreviousPage.contains(point)) {
        showBasicPage();
        return true;
    }
    if (kNextPage.contains(point)) {
        showAdvancedPage();
        return true;
    }
    if (kCancel.contains(point)) onCancel();
    if (kWebAddress.contains(point)) {
        openWebAddress();
        return true;
    }
    return m_page && m_page->click(point);
}

void CHidMouseDlg::onOk() {
    if (applySettings()) hideWindow();
}

void CHidMouseDlg::onApply() { applySettings(); }

bool CHidMouseDlg::applySettings() {
    if (!mousePresent()) return false;
    const SendToMouse::Steps steps{m_knownFiles, [this] { return checkOutsideChange(); }, [this] { rememberFiles(); },
                                   [this] { m_appliedLabels = m_labels; }};
    if (!m_sender.send(*m_link, m_settings.record, m_labels, m_style.texts->languageSection, steps)) return false;
    m_settings.takeSnapshot();
    m_pointerApply.apply(m_settings.record);
    return true;
}

// ---------------------------------------------------------------------------
// The settings folder, shared with other programs

void CHidMouseDlg::rememberFiles() { m_knownFiles = m_folder.stamp(); }

void CHidMouseDlg::settingsFilesWritten() {
    // Pages write record.ini only.
    m_knownFiles[2] = m_folder.stamp()[2];
}

bool CHidMouseDlg::hasUnappliedEdits() const {
    return m_settings.record != m_settings.appliedSnapshot || m_labels != m_appliedLabels;
}

void CHidMouseDlg::watchSettingsFolder() {
    if (m_folderWatcher) return;
    m_folderWatcher = new QFileSystemWatcher(this);
    // A save is a few events (temporary file, rename); one look after them.
    m_folderCheck.setSingleShot(true);
    m_folderCheck.setInterval(150);
    connect(&m_folderCheck, &QTimer::timeout, this, &CHidMouseDlg::checkOutsideChange);
    const auto changed = [this] { m_folderCheck.start(); };
    connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_folderWatcher, &QFileSystemWatcher::fileChanged, this, changed);
    m_folderWatcher->addPath(QString::fromStdString(m_folder.dir().string()));
}

bool CHidMouseDlg::checkOutsideChange() {
    if (!m_startup.finished() || m_askingAboutFiles) return false;
    if (m_folderWatcher) {
        // A file replaced by a rename drops out of the watch; it is watched
        // again as it is now (through a link, the real file is watched).
        const QStringList watched = m_folderWatcher->files();
        for (const auto& file : {m_folder.configFile(), m_folder.labelFile(), m_folder.macroFile()}) {
            const QString path = QString::fromStdString(file.string());
            std::error_code ec;
            if (!watched.contains(path) && std::filesystem::exists(file, ec)) m_folderWatcher->addPath(path);
        }
    }
    const SettingsFolder::Stamp now = m_folder.stamp();
    if (now == m_knownFiles) return false;
    m_context.log.tracef("settings files changed by another program\n");
    if (!hasUnappliedEdits()) {
        reloadFromFiles();
        return false;
    }
    const QString question = QStringLiteral(
                                 "The settings in %1 were changed by another program.\n\n"
                                 "Reload them? The changes made here and not yet applied are then lost. "
                                 "Keep mine leaves the window as it is; the next OK or Apply writes its settings over "
                                 "the other program's.")
                                 .arg(QString::fromStdString(m_folder.dir().string()));
    m_askingAboutFiles = true;
    bool reload = false;
    if (m_context.askReload) {
        reload = m_context.askReload(question);
    } else {
        QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
        QPushButton* reloadButton = box.addButton(QStringLiteral("Reload"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Keep mine"), QMessageBox::RejectRole);
        box.exec();
        reload = box.clickedButton() == reloadButton;
    }
    m_askingAboutFiles = false;
    if (reload) {
        reloadFromFiles();
        return true;
    }
    // The user keeps the window's settings. The macro images still follow
    // record.ini, whose macros are the ones the slots must play.
    if (!(now[2] == m_knownFiles[2]))
        MacroImageBuilder::rebuildAll(MacroStore(m_folder.macroFile()), m_settings.record);
    m_knownFiles = now;
    return false;
}

void CHidMouseDlg::reloadFromFiles() {
    // Another program's record is held to the same rules as the one read at
    // start: what the window shows and sends never breaks them.
    if (loadConfigFile(m_folder.configFile(), m_settings, m_context.messages, m_context.log) == ConfigLoad::Loaded)
        mendLoadedRecord(m_settings.record, m_context.messages);
    m_settings.takeSnapshot();
    SkinValues skin;
    if (const auto problem = m_labelStore.load(m_style.texts->languageSection, m_labels, skin))
        m_context.messages.show({labelFileProblemText(*problem), {}, MessageKind::Warning});
    m_appliedLabels = m_labels;
    rememberFiles();
    // What is drawn is what was read.
    if (m_page && isVisible() && !isMinimized())
        redrawCurrentPage();
    else if (m_page)
        m_redrawPending = true;
}

void CHidMouseDlg::openSkinDialog() {
    CSkinsDialog dialog({m_style, m_context.messages, this}, colourChooser(), m_skins.folders(), m_skins.name());
    if (dialog.exec() != QDialog::Accepted) return;
    m_skins.wearChosen(dialog.choice(), m_folder, m_labelStore);
    rememberFiles();
    // The page is drawn again in full in the new skin; the canvas stays.
    if (m_page) redrawCurrentPage();
    showWindow();
}

void CHidMouseDlg::onCancel() {
    // Record and labels go back together, so what is drawn next is what an
    // Apply would save.
    m_settings.restoreSnapshot();
    m_labels = m_appliedLabels;
    m_redrawPending = true;
    hideWindow();
    // A window that cannot hide (no notification area and nothing that
    // minimises it) shows the restored settings at once.
    if (isVisible() && !isMinimized() && m_page) {
        m_redrawPending = false;
        redrawCurrentPage();
    }
}

void CHidMouseDlg::openWebAddress() { QDesktopServices::openUrl(QUrl::fromUserInput(qs(m_style.texts->webAddress))); }

void CHidMouseDlg::exitProgram() {
    // The icon goes first so no dead icon stays behind; nothing is saved.
    m_context.notificationArea.removeIcon();
    if (m_link) m_link->shutdown();
    emit exitRequested();
}

// ---------------------------------------------------------------------------
// The mouse

void CHidMouseDlg::onHotplug() {
    if (!m_context.monitor || !m_link) return;
    m_link->handleHotplug(m_context.monitor->takeEvents());
}

void CHidMouseDlg::deviceNotice(const DeviceNotice& notice) {
    if (m_startup.holdNotice(notice)) return;
    const int sensor = m_link ? m_link->sensorType() : 0;
    // The "did not detect" notice is a warning and looks like one.
    const auto icon = notice.code == kNoticeMouseNotDetected ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information;
    if (auto balloon = noticeBalloon(notice, *m_style.texts, m_settings.record, sensor))
        m_context.notificationArea.showBalloon(QString::fromStdString(balloon->title),
                                               QString::fromStdString(balloon->text), balloon->timeoutMs, icon);
}

void CHidMouseDlg::hideRequested() { hideWindow(); }

void CHidMouseDlg::linkProblem(const Message& message) {
    m_context.log.tracef("%s\n", message.text.c_str());
    m_context.notificationArea.showBalloon(
        QString::fromStdString(message.caption.empty() ? std::string("Warning") : message.caption),
        QString::fromStdString(message.text), 10000, QSystemTrayIcon::Warning);
}

void CHidMouseDlg::noticePending() {
    // Called on the event reader's thread: hand the delivery to ours.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_link) m_link->deliverPendingNotices();
        },
        Qt::QueuedConnection);
}

}  // namespace qx17
