#pragma once
// The program's icon in the desktop's notification area, its menu and its
// balloons. The icon is always there to be docked: a notification area that
// appears later (a panel started after the program) takes it, and one that
// goes away gives it back. Balloons appear at the icon once it is really in
// the notification area; where the area cannot show them (a
// StatusNotifierItem host, or none at all) they go to the desktop's
// notification service, and where that does not answer, to a balloon window
// of our own, so the text always reaches the screen.
//
// The toolkit's icon is an XEmbed window or a StatusNotifierItem, decided
// once at start by what the desktop had then. When the icon is an XEmbed
// window and later only a StatusNotifierItem host is there to take it, the
// area publishes a StatusNotifierItem of its own instead. Where an XEmbed
// window cannot exist (Wayland) and the toolkit found no host, the toolkit's
// icon is not made at all; our own item is the icon once a host appears.
// The window is given up for the icon only once the icon has a place: the
// toolkit's icon docked or its host there, or our own item accepted by the
// watcher.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include <optional>
#include <vector>

class QMenu;
class QAction;

namespace qx17 {

class BalloonWindow;
class DebugLog;
class StatusNotifierItem;

class NotificationArea : public QObject {
    Q_OBJECT
public:
    // `trayPresent`: the desktop shows tray icons now. `desktopNotifications`:
    // notices the area cannot show go over D-Bus and, failing that, to our
    // own balloon window (tests switch it off).
    NotificationArea(bool trayPresent, bool desktopNotifications, QObject* parent = nullptr);
    ~NotificationArea() override;

    // Follows the desktop: a notification area appearing or going away
    // changes hasTray() and emits trayAvailabilityChanged(). Needs a real
    // display; without this call the area stays as constructed.
    void followDesktop();
    void setLog(DebugLog& log) { m_log = &log; }

    bool hasTray() const { return m_trayPresent; }
    // What followDesktop() calls when the desktop changed; tests call it to
    // play a panel that starts or ends.
    void setTrayAvailable(bool available);

    // Puts the icon with its tooltip into the notification area (docked as
    // soon as there is one).
    void addIcon();
    // Takes the icon away (before the program ends, so no dead icon stays).
    void removeIcon();
    // Between addIcon() and removeIcon(): the toolkit's icon is shown, or our
    // own item stands in for it wherever a host takes it.
    bool iconShown() const;

    // The menu's only entry, in the interface language.
    void setExitText(const QString& text);
    // The icon's menu; null until the icon is shown.
    QMenu* menu() const { return m_menu; }

    void showBalloon(const QString& title, const QString& text, int timeoutMs,
                     QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information);

    // Our own balloon window while one is on screen, else null.
    BalloonWindow* ownBalloon() const;
    // While held, notices bound for our own balloon window wait (the newest
    // one shown on release): the program's window is drawn first at start.
    void holdOwnBalloons(bool held);
    // Our own StatusNotifierItem while it stands in for the toolkit's icon,
    // else null.
    StatusNotifierItem* ownStatusNotifierItem() const { return m_ownItem; }

signals:
    // Left click or double click on the icon.
    void activated();
    void exitChosen();
    // Every balloon as asked for (time-out as given, before any minimum).
    void balloonShown(const QString& title, const QString& text, int timeoutMs, QSystemTrayIcon::MessageIcon icon);
    // A notification area appeared (true) or went away (false).
    void trayAvailabilityChanged(bool available);

private slots:
    // The X server's notification area changed owner, or a
    // StatusNotifierItem watcher came or went.
    void desktopTrayChanged();

private:
    struct Pending {
        QString title, text;
        int timeoutMs;
        QSystemTrayIcon::MessageIcon icon;
    };

    void recheckTray();
    // Whether the icon has somewhere to be shown now.
    bool trayAvailableNow() const;
    // Publishes (after a delay) or withdraws our own StatusNotifierItem as
    // the desktop changed.
    void updateOwnItem();
    bool ownItemWanted() const;
    void publishOwnItem();
    bool iconDocked() const;
    // Whether the toolkit's icon can be shown here: as a StatusNotifierItem,
    // or as an XEmbed window on a platform that reports XEmbed trays.
    bool toolkitIconPossible() const;
    void waitForDocking();
    void flushPending();
    void notifyDesktop(const Pending& balloon);
    void showOwnBalloon(const Pending& balloon);
    void trace(const QString& text) const;

    bool m_trayPresent;
    bool m_desktopNotifications;
    // The icon is a StatusNotifierItem: the host has no balloons of its own.
    bool m_statusNotifier = false;
    // followDesktop() was called: the area may look at the real desktop.
    bool m_following = false;
    QString m_exitText = QStringLiteral("Exit");
    // addIcon() was called and removeIcon() not since.
    bool m_iconWanted = false;
    QIcon m_programIcon;
    // The toolkit's icon; null where it could not be shown at all.
    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_exitAction = nullptr;
    DebugLog* m_log = nullptr;

    // Balloons held back until the tray has embedded the icon.
    std::vector<Pending> m_pending;
    QTimer m_dockingPoll;
    int m_dockingPolls = 0;
    // A notification area that vanished is given a moment to come back (a
    // panel restarting) before the program falls back to its window.
    QTimer m_lossGrace;
    QPointer<BalloonWindow> m_ownBalloon;
    bool m_ownBalloonsHeld = false;
    std::optional<Pending> m_heldBalloon;
    StatusNotifierItem* m_ownItem = nullptr;
    QTimer m_ownItemDelay;
};

}  // namespace qx17
