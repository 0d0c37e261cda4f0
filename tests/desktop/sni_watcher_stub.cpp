// A notification area that takes StatusNotifierItems only (no XEmbed tray),
// for the real-desktop tests: it owns org.kde.StatusNotifierWatcher on the
// session bus, counts itself as the host, and prints "registered <item>" for
// every item that registers ("<service>/<path>", as panels list them), and
// "call <item>" for every registration call, a repeated one too.
// Items whose owner leaves the bus are dropped.
//
// With --no-properties its introspection data lists the methods and signals
// but no properties, while org.freedesktop.DBus.Properties still answers, as
// some watchers do: a client that reads properties through the introspected
// interface sees no host, one that asks for the property directly sees one.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <cstdio>

// This is the object Qt exports, with its slots, signals and properties, unless --no-properties
// puts BareWatcher in front of it. Either way, every registration ends up in registerItem.
class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    Watcher() {
        m_owners.setConnection(QDBusConnection::sessionBus());
        m_owners.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        // When a watched owner leaves the bus, each item that starts with its name and a slash is
        // removed, with an "unregistered" line and a signal. The loop runs backwards so takeAt
        // does not shift entries that have not been checked yet.
        connect(&m_owners, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& service) {
            for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
                // The slash stops ":1.4" from matching an item owned by ":1.42".
                if (!m_items[i].startsWith(service + QLatin1Char('/'))) continue;
                const QString item = m_items.takeAt(i);
                std::printf("unregistered %s\n", qPrintable(item));
                std::fflush(stdout);
                emit StatusNotifierItemUnregistered(item);
            }
        });
    }
    QStringList items() const { return m_items; }
    // The stub is itself the host, so this is always true and RegisterStatusNotifierHost has
    // nothing to record.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    // Builds the "<service>/<path>" item string. An argument starting with '/' is a path on the
    // sender's bus name; anything else is a service using the default path. For example, "/Item"
    // from ":1.42" gives ":1.42/Item", and "org.x" gives "org.x/StatusNotifierItem". "call" is
    // printed before the duplicate check, so a repeated registration prints only "call" and emits
    // no signal.
    void registerItem(const QString& serviceOrPath, const QString& sender) {
        const bool isPath = serviceOrPath.startsWith(QLatin1Char('/'));
        const QString service = isPath ? sender : serviceOrPath;
        const QString item = service + (isPath ? serviceOrPath : QStringLiteral("/StatusNotifierItem"));
        std::printf("call %s\n", qPrintable(item));
        std::fflush(stdout);
        if (m_items.contains(item)) return;
        m_items.push_back(item);
        // The owner is watched under the same name that begins the item, so the prefix test in the
        // constructor matches its items when it leaves.
        m_owners.addWatchedService(service);
        std::printf("registered %s\n", qPrintable(item));
        std::fflush(stdout);
        emit StatusNotifierItemRegistered(item);
    }

public slots:
    // message() is valid only while a D-Bus call is being delivered, which is the only way this
    // slot is reached.
    void RegisterStatusNotifierItem(const QString& serviceOrPath) { registerItem(serviceOrPath, message().service()); }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
    QDBusServiceWatcher m_owners;
};

// The watcher behind an introspection that names no properties.
class BareWatcher : public QDBusVirtualObject {
public:
    explicit BareWatcher(Watcher& watcher) : m_watcher(watcher) {}

    // Only the watcher path has introspection data. It leaves out every property, although Get and
    // GetAll below still answer for them.
    QString introspect(const QString& path) const override {
        if (path != QLatin1String("/StatusNotifierWatcher")) return {};
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierHostRegistered\"/>"
            "</interface>");
    }

    // Does by hand what Qt does for an exported object. Returning false reports the message as not
    // handled, so unknown members, bad argument counts and unknown property names get no reply
    // from here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        QDBusMessage reply;
        // Get carries the interface name and the property name. Only the name in args[1] is
        // checked.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == "Get" &&
            args.size() == 2) {
            const QVariant value = property(args[1].toString());
            if (!value.isValid()) return false;
            // The value goes back wrapped in a D-Bus variant, as the Properties interface returns
            // values.
            reply = message.createReply(QVariant::fromValue(QDBusVariant(value)));
        } else if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == "GetAll") {
            QVariantMap all;
            // GetAll answers with all three properties, whatever interface it is asked about.
            for (const char* name :
                 {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                all.insert(QLatin1String(name), property(QLatin1String(name)));
            reply = message.createReply(all);
        } else if (member == "RegisterStatusNotifierItem" && args.size() == 1) {
            // The caller's unique name is passed as the sender, just as the exported slot does, so
            // both exports build the same item strings.
            m_watcher.registerItem(args[0].toString(), message.service());
            reply = message.createReply();
        } else if (member == "RegisterStatusNotifierHost") {
            reply = message.createReply();
        } else {
            return false;
        }
        connection.send(reply);
        return true;
    }

private:
    // Maps a property name to the matching Watcher getter. An unknown name returns an invalid
    // QVariant, which makes Get decline the message.
    QVariant property(const QString& name) const {
        if (name == QLatin1String("RegisteredStatusNotifierItems")) return m_watcher.items();
        if (name == QLatin1String("IsStatusNotifierHostRegistered")) return m_watcher.hostRegistered();
        if (name == QLatin1String("ProtocolVersion")) return m_watcher.protocolVersion();
        return {};
    }

    Watcher& m_watcher;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    // bare holds a reference to watcher, so it is declared after it and destroyed before it. Both
    // objects exist whatever flag is given.
    BareWatcher bare(watcher);
    const bool noProperties = app.arguments().contains(QStringLiteral("--no-properties"));
    // Exactly one object is exported on the watcher path. The virtual object answers every call
    // itself; the plain one lets Qt export its slots, signals and properties.
    const bool exported = noProperties
                              ? bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &bare)
                              : bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                                       QDBusConnection::ExportAllProperties);
    // The object is exported before the name is requested, so a client that sees the name appear
    // can call the path at once. Either failure exits with 1 and prints the bus error.
    if (!exported || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "sni_watcher_stub: cannot own the watcher name: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // A test reading stdout waits for this line to know that the name is owned.
    std::printf("watching\n");
    std::fflush(stdout);
    return app.exec();
}

#include "sni_watcher_stub.moc"
