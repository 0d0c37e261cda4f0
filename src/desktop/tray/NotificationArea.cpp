#include "desktop/tray/NotificationArea.h"
#include "ui/FixedTexts.h"

#include "common/DebugLog.h"
#include "desktop/notify/BalloonWindow.h"
#include "desktop/notify/DesktopNotifier.h"
#include "desktop/tray/StatusNotifierItem.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace qx17 {
namespace {

// Notices with very short time-outs would vanish before anyone could read
// them; they stay at least this long.
constexpr int kMinimumBalloonMs = 4000;
// A tray embeds a new icon within a few frames; one that has not after this
// long may never do so, and the notice takes another way.
constexpr int kDockingPollMs = 50;
constexpr int kDockingPollsMax = 60;
// Long enough for a panel that restarts to take its selection back.
constexpr int kLossGraceMs = 1500;
// A panel that hosts both kinds of icon registers its StatusNotifierItem
// watcher and takes the XEmbed tray one after the other; our own item waits
// this long, so such a panel gets the toolkit's icon and no second one.
constexpr int kOwnItemDelayMs = 1000;

// The program's icon: the painted one beside the program or in the icon
// theme, else a plain drawn mouse.
QIcon programIcon() {
    QIcon icon;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/icons/vortane-%1.png");
    for (const int size : {22, 64}) {
        // Read as the PNG files they are: QIcon::addFile would load every
        // image plugin of the system to find out, at a cost the start notices.
        QImageReader reader(beside.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("vortane"));
    if (!icon.isNull()) return icon;
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(14, 4, 36, 56), 18, 18);
    painter.fillPath(body, QColor(28, 30, 36));
    painter.setPen(QPen(QColor(0, 200, 255), 3));
    painter.drawPath(body);
    painter.drawLine(QPointF(32, 6), QPointF(32, 26));
    painter.setBrush(QColor(0, 200, 255));
    painter.drawRoundedRect(QRectF(29, 12, 6, 10), 3, 3);
    return QIcon(pixmap);
}

}  // namespace

NotificationArea::NotificationArea(bool trayPresent, bool desktopNotifications, QObject* parent)
    : QObject(parent), m_trayPresent(trayPresent), m_desktopNotifications(desktopNotifications) {
    m_dockingPoll.setInterval(kDockingPollMs);
    connect(&m_dockingPoll, &QTimer::timeout, this, &NotificationArea::flushPending);
    m_lossGrace.setSingleShot(true);
    m_lossGrace.setInterval(kLossGraceMs);
    connect(&m_lossGrace, &QTimer::timeout, this, [this] {
        updateOwnItem();
        if (!trayAvailableNow()) setTrayAvailable(false);
    });
    m_ownItemDelay.setSingleShot(true);
    m_ownItemDelay.setInterval(kOwnItemDelayMs);
    connect(&m_ownItemDelay, &QTimer::timeout, this, [this] {
        if (ownItemWanted()) publishOwnItem();
        recheckTray();
    });
}

NotificationArea::~NotificationArea() {
    removeIcon();
    delete m_menu;
    delete m_ownBalloon;
}

void NotificationArea::followDesktop() {
    m_following = true;
    // The X11 platform reports every change of the system tray selection's
    // owner through a signal of its native interface (no typed API exists);
    // the native interface is a QObject.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface()))
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(desktopTrayChanged()));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(StatusNotifierItem::watcherService(), bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &NotificationArea::desktopTrayChanged);
    }
}

void NotificationArea::desktopTrayChanged() {
    // Queued, so Qt's own tray icon has re-docked before we look.
    QTimer::singleShot(0, this, &NotificationArea::recheckTray);
}

void NotificationArea::recheckTray() {
    updateOwnItem();
    if (trayAvailableNow()) {
        m_lossGrace.stop();
        setTrayAvailable(true);
    } else if (m_trayPresent && !m_lossGrace.isActive()) {
        m_lossGrace.start();
    }
}

bool NotificationArea::trayAvailableNow() const {
    // Our own item has a place once the watcher took it.
    if (m_ownItem) return m_ownItem->registered();
    // Without the toolkit's icon only our own item could show one.
    if (m_iconWanted && !m_icon) return false;
    // The toolkit's icon docks only where its kind is taken: a
    // StatusNotifierItem needs a host (an XEmbed tray alone would leave the
    // user with neither icon nor window), an XEmbed window a tray.
    return m_statusNotifier ? StatusNotifierItem::hostRegistered() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool NotificationArea::ownItemWanted() const {
    // Needed only while the toolkit's icon is an XEmbed window that no XEmbed
    // tray takes, or was not made at all, and a StatusNotifierItem host is
    // there. The host is asked for directly: a watcher whose introspection
    // lists no properties makes the toolkit take it for none at all.
    if (!m_following || !m_iconWanted || m_statusNotifier) return false;
    if (m_icon && QSystemTrayIcon::isSystemTrayAvailable()) return false;
    return StatusNotifierItem::hostRegistered();
}

void NotificationArea::updateOwnItem() {
    if (!ownItemWanted()) {
        m_ownItemDelay.stop();
        if (m_ownItem) trace(QStringLiteral("tray: own StatusNotifierItem withdrawn"));
        delete std::exchange(m_ownItem, nullptr);
        return;
    }
    if (m_ownItem) {
        // A new watcher (a panel restarted) knows nothing of the item:
        // register again, once.
        if (m_ownItem->watcherChanged()) m_ownItem->registerWithWatcher();
        return;
    }
    if (!m_ownItemDelay.isActive()) m_ownItemDelay.start();
}

void NotificationArea::publishOwnItem() {
    if (m_ownItem || !m_iconWanted) return;
    auto* item = new StatusNotifierItem(m_programIcon, QString::fromUtf8(kProgramName.data(), kProgramName.size()),
                                        m_exitText, this);
    // Queued: the program may end on "Exit", which removes the item whose
    // D-Bus call is still being answered.
    connect(item, &StatusNotifierItem::activated, this, &NotificationArea::activated, Qt::QueuedConnection);
    connect(item, &StatusNotifierItem::exitChosen, this, &NotificationArea::exitChosen, Qt::QueuedConnection);
    connect(
        item, &StatusNotifierItem::contextMenuRequested, this,
        [this](const QPoint& at) {
            if (m_menu) m_menu->popup(at);
        },
        Qt::QueuedConnection);
    connect(item, &StatusNotifierItem::registrationFailed, this, [this](const QString& reason) {
        trace(QStringLiteral("tray: the StatusNotifierItem host refused the icon (%1)").arg(reason));
    });
    // Accepted: now the icon is somewhere, and the window may give way to it.
    connect(item, &StatusNotifierItem::registrationDone, this, &NotificationArea::recheckTray, Qt::QueuedConnection);
    if (!item->publish()) {
        trace(QStringLiteral("tray: own StatusNotifierItem not published (%1)").arg(item->error()));
        delete item;
        return;
    }
    m_ownItem = item;
    trace(QStringLiteral("tray: the toolkit's icon cannot dock here; own StatusNotifierItem %1 published")
              .arg(item->serviceName()));
}

void NotificationArea::setTrayAvailable(bool available) {
    if (available == m_trayPresent) return;
    m_trayPresent = available;
    trace(available ? QStringLiteral("tray: notification area appeared")
                    : QStringLiteral("tray: notification area went away"));
    emit trayAvailabilityChanged(available);
}

bool NotificationArea::toolkitIconPossible() const {
    // A StatusNotifierItem host the toolkit found at its one look.
    if (QSystemTrayIcon::isSystemTrayAvailable()) return true;
    // Otherwise the toolkit's icon is an XEmbed window, waiting for a tray
    // whose coming the platform announces through this signal of its native
    // interface. Where there is no such signal (Wayland) the icon could never
    // be shown, and the toolkit would warn that it cannot follow the tray.
    const auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
    return native && native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0;
}

void NotificationArea::addIcon() {
    if (m_iconWanted) return;
    m_iconWanted = true;
    m_programIcon = programIcon();
    if (!m_menu) {
        m_menu = new QMenu;
        m_exitAction = m_menu->addAction(m_exitText);
        connect(m_exitAction, &QAction::triggered, this, &NotificationArea::exitChosen);
    }
    if (toolkitIconPossible()) {
        // Made even without a notification area: Qt docks it as soon as one
        // appears.
        m_icon = new QSystemTrayIcon(m_programIcon, this);
        m_icon->setToolTip(QString::fromUtf8(kProgramName.data(), kProgramName.size()));
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) emit activated();
        });
        m_icon->show();
        // What the toolkit made of it: an XEmbed icon keeps a watcher of the
        // X tray among its children, a StatusNotifierItem has none.
        const QObjectList children = m_icon->children();
        m_statusNotifier = std::none_of(children.begin(), children.end(), [](const QObject* child) {
            return qstrcmp(child->metaObject()->className(), "QSystemTrayWatcher") == 0;
        });
        trace(m_statusNotifier ? QStringLiteral("tray: the toolkit's icon is a StatusNotifierItem")
                               : QStringLiteral("tray: the toolkit's icon is an XEmbed window"));
    } else {
        trace(
            QStringLiteral("tray: no StatusNotifierItem host and no XEmbed tray on this platform; "
                           "our own StatusNotifierItem stands in once a host appears"));
    }
    // A host that is there already but that the toolkit's icon does not use
    // gets our own item.
    updateOwnItem();
}

void NotificationArea::removeIcon() {
    m_dockingPoll.stop();
    m_pending.clear();
    m_ownItemDelay.stop();
    m_iconWanted = false;
    delete std::exchange(m_ownItem, nullptr);
    if (!m_icon) return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
}

bool NotificationArea::iconShown() const { return m_iconWanted && (!m_icon || m_icon->isVisible()); }

bool NotificationArea::iconDocked() const {
    if (!m_trayPresent || !m_icon || !m_icon->isVisible()) return false;
    // Until the tray embeds it, the icon's window sits unparented at the
    // screen's origin, and a balloon would point there.
    const QRect geometry = m_icon->geometry();
    return geometry.isValid() && geometry.topLeft() != QPoint(0, 0);
}

void NotificationArea::setExitText(const QString& text) {
    m_exitText = text;
    if (m_exitAction) m_exitAction->setText(text);
    if (m_ownItem) m_ownItem->setExitText(text);
}

void NotificationArea::showBalloon(const QString& title, const QString& text, int timeoutMs,
                                   QSystemTrayIcon::MessageIcon icon) {
    emit balloonShown(title, text, timeoutMs, icon);
    const Pending balloon{title, text, std::max(timeoutMs, kMinimumBalloonMs), icon};
    if (!m_desktopNotifications) {
        // Without the desktop's services (tests): the tray icon's own balloon.
        if (m_icon && m_trayPresent) m_icon->showMessage(title, text, icon, balloon.timeoutMs);
        return;
    }
    if (!m_trayPresent || m_statusNotifier || m_ownItem || !m_icon) {
        notifyDesktop(balloon);
        return;
    }
    m_pending.push_back(balloon);
    if (iconDocked()) {
        flushPending();
    } else {
        m_dockingPolls = 0;
        if (!m_dockingPoll.isActive()) m_dockingPoll.start();
    }
}

void NotificationArea::flushPending() {
    const bool docked = iconDocked();
    if (!docked && m_trayPresent && ++m_dockingPolls < kDockingPollsMax) return;
    m_dockingPoll.stop();
    if (!docked && !m_pending.empty())
        trace(QStringLiteral("tray: icon not embedded, notices go to the notification service"));
    for (const Pending& balloon : std::exchange(m_pending, {})) {
        if (docked)
            m_icon->showMessage(balloon.title, balloon.text, balloon.icon, balloon.timeoutMs);
        else
            notifyDesktop(balloon);
    }
}

void NotificationArea::notifyDesktop(const Pending& balloon) {
    DesktopNotifier::notify(balloon.title, balloon.text, balloon.timeoutMs, balloon.icon == QSystemTrayIcon::Warning,
                            this, [this, balloon](const QString& reason) {
                                trace(QStringLiteral("notice not shown by the notification service (%1): "
                                                     "showing it in a balloon window")
                                          .arg(reason));
                                showOwnBalloon(balloon);
                            });
}

void NotificationArea::holdOwnBalloons(bool held) {
    m_ownBalloonsHeld = held;
    if (!held && m_heldBalloon) showOwnBalloon(*std::exchange(m_heldBalloon, std::nullopt));
}

void NotificationArea::showOwnBalloon(const Pending& balloon) {
    if (m_ownBalloonsHeld) {
        m_heldBalloon = balloon;
        return;
    }
    // One balloon at a time, as in the notification area: a new one replaces it.
    if (m_ownBalloon) m_ownBalloon->close();
    m_ownBalloon = new BalloonWindow(balloon.title, balloon.text, balloon.icon == QSystemTrayIcon::Warning);
    m_ownBalloon->showNear(iconDocked() ? m_icon->geometry() : QRect(), balloon.timeoutMs);
}

BalloonWindow* NotificationArea::ownBalloon() const { return m_ownBalloon.data(); }

void NotificationArea::trace(const QString& text) const {
    if (m_log) m_log->tracef("%s\n", text.toLocal8Bit().constData());
}

}  // namespace qx17
