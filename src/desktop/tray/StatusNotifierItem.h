#pragma once
// The program's icon as a StatusNotifierItem of its own on the session bus,
// with its one-entry menu exported as a D-Bus menu.
//
// The toolkit decides once, when its tray icon is made, whether that icon is
// an XEmbed window or a StatusNotifierItem. A desktop whose notification area
// only takes StatusNotifierItems and starts after the program (a login
// autostart racing the panel, GNOME with the AppIndicator extension, a
// Wayland panel) would never show an XEmbed icon; NotificationArea puts this
// item there instead.

#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

namespace qx17 {

class StatusNotifierItemAdaptor;
class DBusMenuAdaptor;

class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    StatusNotifierItem(const QIcon& icon, const QString& title, const QString& exitText, QObject* parent = nullptr);
    // Leaves the bus: the host drops the icon.
    ~StatusNotifierItem() override;

    // Puts the item on the session bus and registers it with the watcher.
    // False (with the reason in error()) when the bus refused it; a watcher
    // that refuses the registration is reported by registrationFailed().
    bool publish();
    // Registers again (a new watcher came up while the item was published).
    void registerWithWatcher();
    // Whether the watcher now on the bus is another one than the item last
    // registered with (a panel restarted): only then is a new registration due.
    bool watcherChanged() const;
    // Whether the watcher accepted the item (and is still the same one): only
    // then can the item be on screen.
    bool registered() const { return m_registered && !watcherChanged(); }
    QString error() const { return m_error; }
    QString serviceName() const { return m_serviceName; }

    void setExitText(const QString& text);

    // The D-Bus name of the desktop's StatusNotifierItem watcher.
    static QString watcherService();
    // Whether a StatusNotifierItem host is registered on the session bus,
    // asked of the watcher directly. Qt makes a like test once, when the
    // first tray icon is made, and from then on its icon is a
    // StatusNotifierItem or an XEmbed window; its test goes through the
    // watcher's introspection, so a watcher that lists no properties there
    // has a host for this one and none for Qt's.
    static bool hostRegistered();

signals:
    // A left click on the icon.
    void activated();
    // The host asks for the icon's menu at a point of the screen (hosts that
    // do not read the exported menu).
    void contextMenuRequested(const QPoint& at);
    // "Exit" chosen in the exported menu.
    void exitChosen();
    void registrationFailed(const QString& reason);
    // The watcher accepted the item.
    void registrationDone();

private:
    friend class StatusNotifierItemAdaptor;
    friend class DBusMenuAdaptor;

    QString m_title;
    QString m_exitText;
    QIcon m_icon;
    QString m_serviceName;
    QString m_error;
    bool m_published = false;
    bool m_registered = false;
    // The unique bus name of the watcher last registered with.
    QString m_watcherOwner;
    uint m_menuRevision = 1;
    QObject* m_menuObject = nullptr;
    StatusNotifierItemAdaptor* m_itemAdaptor = nullptr;
    DBusMenuAdaptor* m_menuAdaptor = nullptr;
};

}  // namespace qx17
