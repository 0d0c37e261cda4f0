#include "app/CHidMouseDlg.h"
#include "ui/FixedTexts.h"

#include "app/HeldLinkListener.h"
#include "app/NotificationArea.h"
#include "buttons/ButtonLabels.h"
#include "device/Notice.h"
#include "device/SettingsDownload.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroStore.h"
#include "common/NumberConversion.h"
#include "settings/ConfigFile.h"
#include "settings/IniFile.h"
#include "edit/RecordMending.h"
#include "settings/SkinName.h"
#include "ui/SkinFolders.h"
#include "ui/qt/AdvancedPage.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/CSkinsDialog.h"
#include "ui/qt/SkinPictureCheck.h"
#include "ui/qt/KeyboardNavigator.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PngDrawing.h"
#include "ui/qt/SkinText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>
#include <QWindow>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <functional>
#include <future>
#include <optional>
#include <utility>

namespace qx17 {

using namespace mainwindow;

namespace {

constexpr int kHoverTimeMs = 10;

bool isOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

} // namespace

CHidMouseDlg::CHidMouseDlg(MainWindowContext context, QWidget* parent)
    : QWidget(parent),
      m_context(std::move(context)),
      m_pointerApply(pointerSettings(), m_context.messages),
      m_labelStore(m_context.configDir / "str.ini"),
      m_folder(m_context.configDir) {
    applyWindowFlags();
    // The name a task bar or window list shows.
    setWindowTitle(QString::fromUtf8(kProgramName.data(), kProgramName.size()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTimeMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CHidMouseDlg::hoverNotice);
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
    // A link still starting is let finish before it is shut down.
    if (m_linkStarted.valid()) m_linkStarted.wait();
    if (m_link) m_link->shutdown();
}

void CHidMouseDlg::initialise() {
    NotificationArea& tray = m_context.notificationArea;
    connect(&tray, &NotificationArea::activated, this, &CHidMouseDlg::showFromNotificationArea,
            Qt::UniqueConnection);
    connect(&tray, &NotificationArea::exitChosen, this, &CHidMouseDlg::exitProgram, Qt::UniqueConnection);
    connect(&tray, &NotificationArea::trayAvailabilityChanged, this, &CHidMouseDlg::trayAvailabilityChanged,
            Qt::UniqueConnection);
    QElapsedTimer clock;
    clock.start();
    auto step = [&](const char* name) { m_context.log.tracef("start-up: %s at %lld ms\n", name, clock.elapsed()); };
    tray.addIcon();
    step("tray icon");

    if (!m_link) {
        m_linkListener = std::make_unique<HeldLinkListener>();
        m_link = std::make_unique<MouseLink>(m_context.enumerator, m_context.sleeper, *m_linkListener,
                                             m_context.log);
        // The probe waits on the mouse most of its time; the files load
        // meanwhile. Nothing here touches the link until the probe is done.
        m_linkStarted = std::async(std::launch::async, [link = m_link.get()] { link->start(); });
    }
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
    prefetchFirstPageImages();
    step("settings, language, labels");
    loadPicture();
    step("background");
    if (m_linkStarted.valid()) m_linkStarted.get();
    m_linkListener->deliverTo(static_cast<MouseLinkListener&>(*this));
    step("mouse probed");
    m_initialised = true;

    // Notices of the start (detected / not detected) wait for the language.
    for (const DeviceNotice& notice : std::exchange(m_earlyNotices, {})) deviceNotice(notice);

    rebuildHoverButtons();
    if (mousePresent()) showBasicPage();
    // Whatever runs after the start finds the fonts ready.
    takeFonts();
    step("first page");
}

void CHidMouseDlg::takeFonts() {
    if (m_pendingFonts.valid()) m_style.fonts = m_pendingFonts.get();
}

void CHidMouseDlg::adoptStartingLink(std::unique_ptr<HeldLinkListener> listener, std::unique_ptr<MouseLink> link,
                                     std::future<void> started) {
    m_linkListener = std::move(listener);
    m_link = std::move(link);
    m_linkStarted = std::move(started);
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
    // Building the fonts means reading the system's fonts and measuring
    // them, the slowest part of the start after the toolkit itself; it runs
    // beside the rest of the loading (fonts may be built on any thread) and
    // is taken when first needed.
    m_pendingFonts =
        std::async(std::launch::async, [language = m_style.language] { return skinFontsFor(language); });
    m_context.notificationArea.setExitText(qs(m_style.texts->exit));
}

void CHidMouseDlg::loadLabelsAndSkin() {
    SkinValues skin;
    if (const auto problem = m_labelStore.load(m_style.texts->languageSection, m_labels, skin))
        m_context.messages.show({labelFileProblemText(*problem), {}, MessageKind::Warning});
    // A configuration without a skin choice uses the skin that comes with the
    // program; so does one whose choice is not a plain folder name, which
    // could otherwise point anywhere on the disk.
    if (!skin.path.empty() && !isPlainSkinName(skin.path))
        m_context.messages.show(
            {QStringLiteral("The skin \"%1\" chosen in str.ini is not the name of a folder in %2. "
                            "The Default skin is used instead.")
                 .arg(QString::fromStdString(skin.path), QString::fromStdString(m_context.skinsRoot.string()))
                 .toStdString(),
             {},
             MessageKind::Warning});
    useSkin(chosenSkin(skin));
    // Without any colour stored the skin keeps its default text colour
    // instead of black, which would not show on a dark skin.
    if (!skin.red.empty() || !skin.green.empty() || !skin.blue.empty())
        m_style.textColor =
            QColor(colourComponent(skin.red), colourComponent(skin.green), colourComponent(skin.blue));
}

void CHidMouseDlg::useSkin(const QString& name) {
    m_skinName = name;
    m_style.images.setSkinDir(skinFolder(skinFolders(), m_context.skinsRoot, name));
}

QString CHidMouseDlg::chosenSkin(const SkinValues& skin) {
    if (skin.path.empty() || !isPlainSkinName(skin.path)) return qs(kDefaultSkinName);
    return QString::fromStdString(skin.path);
}

QString CHidMouseDlg::skinFolder(const std::vector<std::filesystem::path>& folders,
                                 const std::filesystem::path& skinsRoot, const QString& name) {
    // The user's own skins come first, then those beside the program, then
    // the installed ones; a name found nowhere still names a folder of the
    // skins root, so the missing background is reported against it.
    std::filesystem::path folder = findSkinFolder(folders, name.toStdString());
    if (folder.empty()) folder = skinsRoot / name.toStdString();
    return QString::fromStdString(folder.string());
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
    // The window takes the size of the skin's background. The picture itself
    // is decoded when first needed: when a page is drawn over all of it at
    // once, it is never needed at all.
    // A skin whose background is missing, broken, absurdly large, smaller
    // than the controls or larger than the screen gives way to the Default
    // skin; the user is told which and why.
    QString problem;
    m_canvasSize = skinImageSize(m_style.images.pathOf(QStringLiteral("/main.png")), &problem);
    if (m_canvasSize.isValid() && m_skinName != qs(kDefaultSkinName)) {
        problem = mainPictureSizeProblem(
            m_canvasSize, skinFolder(skinFolders(), m_context.skinsRoot, qs(kDefaultSkinName)), this);
        if (!problem.isEmpty()) m_canvasSize = QSize();
    }
    if (!m_canvasSize.isValid() && m_skinName != qs(kDefaultSkinName)) {
        m_context.messages.show(
            {QStringLiteral("The skin \"%1\" cannot be used: %2. The Default skin is used instead.")
                 .arg(m_skinName, problem)
                 .toStdString(),
             {},
             MessageKind::Warning});
        useSkin(qs(kDefaultSkinName));
        m_canvasSize = skinImageSize(m_style.images.pathOf(QStringLiteral("/main.png")), &problem);
    }
    if (!m_canvasSize.isValid())
        m_context.messages.show(
            {QStringLiteral("The Default skin cannot be used: %1.").arg(problem).toStdString(),
             {},
             MessageKind::Error});
    m_context.log.tracef("skin %s, background %dx%d\n", qPrintable(m_style.images.skinDir()), m_canvasSize.width(),
                         m_canvasSize.height());
    setFixedSize(std::max(1, m_canvasSize.width()), std::max(1, m_canvasSize.height()));
    m_canvasReady = !m_canvasSize.isValid();
}

FirstPageImages CHidMouseDlg::decodeFirstPageImages(const QString& skinDir) {
    // What the Basic page's first drawing needs most: its background, the
    // largest image by far, and the buttons every page shows (their captions
    // do not matter here).
    QStringList names{BasicPage::background()};
    for (const SkinButton& button : globalButtonsFor(uiTexts(Language::English)))
        if (!names.contains(button.normalImage)) names.append(button.normalImage);
    FirstPageImages decoded{skinDir, {}};
    for (const QString& name : names) decoded.images.emplace_back(name, decodeSkinImage(skinDir + name));
    return decoded;
}

std::future<FirstPageImages> CHidMouseDlg::startFirstPageImages(const std::filesystem::path& configDir,
                                                                std::vector<std::filesystem::path> skinFolders,
                                                                const std::filesystem::path& skinsRoot) {
    const QString name = chosenSkin(LabelStore(configDir / "str.ini").skinValues());
    if (skinFolders.empty()) skinFolders = {skinsRoot};
    return std::async(std::launch::async, decodeFirstPageImages, skinFolder(skinFolders, skinsRoot, name));
}

void CHidMouseDlg::prefetchFirstPageImages() {
    // Decoding since before the window was made: taken when the skin is the
    // same (showPage checks); otherwise decoded now, beside the rest.
    if (m_context.firstPageImages.valid()) {
        m_prefetchedImages = std::move(m_context.firstPageImages);
        return;
    }
    m_prefetchedImages = std::async(std::launch::async, decodeFirstPageImages, m_style.images.skinDir());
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
    if (!m_centred) {
        m_centred = true;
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
            painter.drawImage(QRectF(r), m_canvas,
                              QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }
    if (m_navigator) m_navigator->paintFocusMark(painter);
    if (!m_shownOnce && isVisible()) {
        m_shownOnce = true;
        QTimer::singleShot(0, this, &CHidMouseDlg::firstShown);
    }
}

void CHidMouseDlg::repaintThroughCanvas(const std::function<void(CMemDC&)>& draw) {
    prepareCanvas(nullptr);
    CMemDC dc(*this, m_canvas);
    if (dc.painter()) draw(dc);
}

std::vector<SkinButton> CHidMouseDlg::globalButtons() const { return globalButtonsFor(*m_style.texts); }

std::vector<SkinButton> CHidMouseDlg::globalButtonsFor(const UiTexts& texts) {
    return {
        {kOk, kTextButtonNormal, kTextButtonOver, qs(texts.ok)},
        {kApply, kTextButtonNormal, kTextButtonOver, qs(texts.apply)},
        {kCancel, kTextButtonNormal, kTextButtonOver, qs(texts.cancel)},
        {kSkins, QStringLiteral("/button-Skins-normal.png"), QStringLiteral("/button-Skins-over.png"), {}},
        {kHide, QStringLiteral("/button-min-normal.png"), QStringLiteral("/button-min-over.png"), {}},
        {kClose, QStringLiteral("/button-close-normal.png"), QStringLiteral("/button-close-over.png"), {}},
        {kPreviousPage, QStringLiteral("/button-PrePage-normal.png"), QStringLiteral("/button-PrePage-over.png"), {}},
        {kNextPage, QStringLiteral("/button-NextPage-normal.png"), QStringLiteral("/button-NextPage-over.png"), {}},
    };
}

void CHidMouseDlg::rebuildHoverButtons() {
    m_hoverButtons = globalButtons();
    if (m_page) {
        auto own = m_page->hoverButtons();
        m_hoverButtons.insert(m_hoverButtons.end(), own.begin(), own.end());
    }
    m_hovered.assign(m_hoverButtons.size(), false);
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
    takeFonts();
    if (m_prefetchedImages.valid()) {
        FirstPageImages prefetched = m_prefetchedImages.get();
        // Only while the skin is still the one they came from.
        if (prefetched.skinDir == m_style.images.skinDir())
            for (auto& [name, image] : prefetched.images) m_style.images.adopt(name, std::move(image));
    }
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

int CHidMouseDlg::hoverIndexAt(QPoint point) const {
    for (std::size_t i = 0; i < m_hoverButtons.size(); ++i)
        if (m_hoverButtons[i].rect.contains(point)) return static_cast<int>(i);
    return -1;
}

void CHidMouseDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragPending) {
        m_dragPending = false;
        if (event->buttons() & Qt::LeftButton)
            if (QWindow* handle = windowHandle()) handle->startSystemMove();
    }
    m_lastMove = event->position().toPoint();
    if (hoverIndexAt(m_lastMove) >= 0) {
        // Ask for a hover notice once the pointer rests.
        m_hoverTimer.start();
    } else {
        m_hoverTimer.stop();
        restoreHovered();
    }
    QWidget::mouseMoveEvent(event);
}

void CHidMouseDlg::restoreHovered() {
    if (std::find(m_hovered.begin(), m_hovered.end(), true) == m_hovered.end()) return;
    repaintThroughCanvas([&](CMemDC& dc) {
        for (std::size_t i = 0; i < m_hovered.size(); ++i) {
            if (!m_hovered[i]) continue;
            drawSkinButton(dc, m_style, m_hoverButtons[i], false);
            m_hovered[i] = false;
        }
    });
}

void CHidMouseDlg::hoverNotice() {
    const int index = hoverIndexAt(m_lastMove);
    if (index < 0) return;
    const auto under = static_cast<std::size_t>(index);
    bool change = !m_hovered[under];
    for (std::size_t i = 0; i < m_hovered.size(); ++i) change |= i != under && m_hovered[i];
    if (!change) return;
    repaintThroughCanvas([&](CMemDC& dc) {
        for (std::size_t i = 0; i < m_hovered.size(); ++i) {
            if (i != under && m_hovered[i]) {
                drawSkinButton(dc, m_style, m_hoverButtons[i], false);
                m_hovered[i] = false;
            }
        }
        if (!m_hovered[under]) {
            drawSkinButton(dc, m_style, m_hoverButtons[under], true);
            m_hovered[under] = true;
        }
    });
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
        m_dragPending = true;
    }
}

void CHidMouseDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragPending = false;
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
    // No other writer from here to the saves, so none of its work is lost.
    // Another program's change that the watcher has not reported yet is
    // dealt with first (without holding the lock while the user decides): it
    // is never overwritten without the user's word.
    std::optional<SettingsFolder::Lock> held;
    for (int attempt = 0; !held; ++attempt) {
        auto lock = m_folder.lock();
        if (!lock) {
            m_context.messages.show({lock.error().message, "Warning", MessageKind::Warning});
            return false;
        }
        if (m_folder.stamp() == m_knownFiles || attempt == 5) {
            held.emplace(std::move(*lock));
            break;
        }
        { const SettingsFolder::Lock released = std::move(*lock); }
        if (checkOutsideChange()) return false;  // the user took the other program's settings
    }
    // The download sends every setting; config.bin and the labels are then
    // saved together, both or neither.
    std::optional<SettingsRecord> savedRecord;
    std::optional<IniFile> labelFile;
    DownloadSaves saves;
    saves.saveSettings = [this, &savedRecord](const SettingsRecord& record) {
        std::error_code ec;
        if (!std::filesystem::exists(m_folder.configFile(), ec)) {
            m_context.messages.show({kConfigMissingText, {}, MessageKind::Warning});
            return false;
        }
        savedRecord = record;
        return true;
    };
    saves.saveLabels = [this, &labelFile](const SettingsRecord&) {
        auto ini = IniFile::load(m_folder.labelFile(), labelFileCodePage());
        // The mouse has the settings; the user must know the labels were not kept.
        if (!ini) {
            m_context.messages.show({ini.error().message, "Warning", MessageKind::Warning});
            return false;
        }
        writeLabels(*ini, m_style.texts->languageSection, m_labels);
        if (!ini->canBeSaved()) {
            // Refused with its reason, before anything is written; config.bin is saved all the same.
            m_context.messages.show(
                {ini->saveAs(m_folder.labelFile()).error().message, "Warning", MessageKind::Warning});
            return false;
        }
        labelFile = std::move(*ini);
        return true;
    };
    auto result = downloadSettings(m_link->protocol(), m_settings.record,
                                   static_cast<std::uint8_t>(m_link->sensorType()), m_deviceImage, saves,
                                   m_context.log);
    if (!result) {
        m_context.log.tracef("download: %s\n", result.error().message.c_str());
        // Another program kept the mouse busy: nothing was sent, and the user
        // must know (a mouse that is simply gone gets its own notice).
        if (result.error().code != ErrorCode::NoDevice)
            m_context.messages.show({result.error().message, "Warning", MessageKind::Warning});
        return false;
    }
    if (savedRecord || labelFile) {
        SettingsFolder::Change change;
        if (savedRecord) {
            const Bytes config = configFileBytes(*savedRecord, 1);
            change.config = std::string(config.begin(), config.end());
        }
        if (labelFile) change.labels = &*labelFile;
        if (auto saved = m_folder.commit(*held, change); !saved) {
            // As a failed save of config.bin is told everywhere: the code, then which file and why.
            const int code = saved.error().systemError != 0 ? saved.error().systemError : EIO;
            std::string reason = saved.error().message;
            if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
            m_context.messages.show({DebugLog::formatText(kSaveFailedFormat, code) + reason + ".",
                                     kSaveFailedCaption, MessageKind::Error});
        } else {
            if (labelFile) m_appliedLabels = m_labels;
        }
        rememberFiles();
    }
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
    if (!m_initialised || m_askingAboutFiles) return false;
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
    const QString question =
        QStringLiteral("The settings in %1 were changed by another program.\n\n"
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
    if (!(now[2] == m_knownFiles[2])) MacroImageBuilder::rebuildAll(MacroStore(m_folder.macroFile()), m_settings.record);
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

std::vector<std::filesystem::path> CHidMouseDlg::skinFolders() const {
    if (m_context.skinFolders.empty()) return {m_context.skinsRoot};
    return m_context.skinFolders;
}

void CHidMouseDlg::openSkinDialog() {
    CSkinsDialog dialog({m_style, m_context.messages, this}, colourChooser(), skinFolders(), m_skinName);
    if (dialog.exec() != QDialog::Accepted) return;
    const SkinChoice& choice = dialog.choice();
    m_skinName = choice.name;
    m_style.images.setSkinDir(choice.folder);
    m_style.textColor = choice.color;
    m_context.log.tracef("skin %s\n", qPrintable(choice.folder));
    const SkinValues values{m_skinName.toStdString(), std::to_string(choice.color.red()),
                            std::to_string(choice.color.green()), std::to_string(choice.color.blue())};
    if (auto held = m_folder.lock(); !held) {
        m_context.messages.show({held.error().message, "Warning", MessageKind::Warning});
    } else if (auto saved = m_labelStore.saveSkinValues(values); !saved) {
        m_context.messages.show({saved.error().message, "Warning", MessageKind::Warning});
    }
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

void CHidMouseDlg::openWebAddress() {
    QDesktopServices::openUrl(QUrl::fromUserInput(qs(m_style.texts->webAddress)));
}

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
    if (!m_initialised) {
        m_earlyNotices.push_back(notice);
        return;
    }
    const int sensor = m_link ? m_link->sensorType() : 0;
    // The "did not detect" notice is a warning and looks like one.
    const auto icon =
        notice.code == kNoticeMouseNotDetected ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information;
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
        this, [this] { if (m_link) m_link->deliverPendingNotices(); }, Qt::QueuedConnection);
}

} // namespace qx17
