/*
 * Exports the program's icon as a StatusNotifierItem and its one-entry menu as a
 * com.canonical.dbusmenu object on the session bus. The constructor registers the wire types and
 * attaches two adaptors, one to the item and one to a child object for the menu. Through
 * friendship, the adaptors read the item's title, icon and exit text, and they emit the item's
 * signals when the host calls in. publish() exports both paths, claims a per-instance bus name and
 * then asks the watcher asynchronously to register it; the answer arrives as registrationDone() or
 * registrationFailed(). The destructor undoes what publish() added.
 */
#include "desktop/tray/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QVariantMap>
#include <QtEndian>

#include <atomic>

// The wire types of the two interfaces. They live outside the anonymous
// namespace because the meta-type system refers to them by name.
namespace qx17::sni {

// One size of the icon: ARGB32 pixels in network byte order.
struct IconPixmap {
    // Sizes in pixels; argb holds width * height * 4 bytes, one ARGB quadruple per pixel, row by
    // row.
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using IconPixmaps = QList<IconPixmap>;

// Marshalled as (s a(iiay) s s): icon name, pixmaps, title, description, in that order.
struct ToolTip {
    QString iconName;
    IconPixmaps pixmaps;
    QString title;
    QString description;
};

// A menu entry and, for the root, its children (each sent in a variant).
struct MenuLayout {
    // The root uses kRootId; each child travels wrapped in its own variant, which lets the layout
    // nest.
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

struct MenuItem {
    int id = 0;
    QVariantMap properties;
};
using MenuItems = QList<MenuItem>;

struct MenuItemKeys {
    int id = 0;
    QStringList names;
};
using MenuItemKeysList = QList<MenuItemKeys>;

struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

// Each operator pair fixes a struct's wire signature, so a writer and its reader must stream the
// fields in the same order.
QDBusArgument& operator<<(QDBusArgument& arg, const IconPixmap& pixmap) {
    arg.beginStructure();
    arg << pixmap.width << pixmap.height << pixmap.argb;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, IconPixmap& pixmap) {
    arg.beginStructure();
    arg >> pixmap.width >> pixmap.height >> pixmap.argb;
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& tip) {
    arg.beginStructure();
    arg << tip.iconName << tip.pixmaps << tip.title << tip.description;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& tip) {
    arg.beginStructure();
    arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.description;
    arg.endStructure();
    return arg;
}
// The array's element type is declared as QDBusVariant, so an empty children list still yields a
// correctly typed empty array. Each variant holds a MenuLayout, which Qt marshals through this
// same operator, recursing per level.
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& layout) {
    arg.beginStructure();
    arg << layout.id << layout.properties;
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayout& child : layout.children) arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}
// A child read from the bus arrives as a QDBusArgument inside the variant and is demarshalled
// recursively; a child whose variant cannot convert is dropped. Children are cleared first so that
// reading into a reused struct does not append to old entries.
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& layout) {
    arg.beginStructure();
    arg >> layout.id >> layout.properties;
    layout.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        const QVariant value = child.variant();
        if (value.canConvert<QDBusArgument>()) {
            MenuLayout inner;
            qvariant_cast<QDBusArgument>(value) >> inner;
            layout.children.push_back(inner);
        }
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItem& item) {
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItem& item) {
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemKeys& keys) {
    arg.beginStructure();
    arg << keys.id << keys.names;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemKeys& keys) {
    arg.beginStructure();
    arg >> keys.id >> keys.names;
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& event) {
    arg.beginStructure();
    arg << event.id << event.eventId << event.data << event.timestamp;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& event) {
    arg.beginStructure();
    arg >> event.id >> event.eventId >> event.data >> event.timestamp;
    arg.endStructure();
    return arg;
}

}  // namespace qx17::sni

Q_DECLARE_METATYPE(qx17::sni::IconPixmap)
Q_DECLARE_METATYPE(qx17::sni::ToolTip)
Q_DECLARE_METATYPE(qx17::sni::MenuLayout)
Q_DECLARE_METATYPE(qx17::sni::MenuItem)
Q_DECLARE_METATYPE(qx17::sni::MenuItemKeys)
Q_DECLARE_METATYPE(qx17::sni::MenuEvent)

namespace qx17 {
namespace {

// Used both as the watcher's bus name and as its interface name.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// Fixed paths: a second item published on the same connection finds them taken, and its publish()
// fails.
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
// The menu's entries: the root and "Exit".
constexpr int kRootId = 0;
// Every id other than these two is treated as unknown by the menu methods.
constexpr int kExitId = 1;

// The static initializer runs once, even if first calls race, so repeated construction registers
// nothing twice. It must run before the adaptors expose properties of these types.
void registerWireTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<sni::IconPixmap>();
        qDBusRegisterMetaType<sni::IconPixmaps>();
        qDBusRegisterMetaType<sni::ToolTip>();
        qDBusRegisterMetaType<sni::MenuLayout>();
        qDBusRegisterMetaType<sni::MenuItem>();
        qDBusRegisterMetaType<sni::MenuItems>();
        qDBusRegisterMetaType<sni::MenuItemKeys>();
        qDBusRegisterMetaType<sni::MenuItemKeysList>();
        qDBusRegisterMetaType<sni::MenuEvent>();
        qDBusRegisterMetaType<sni::MenuEvents>();
        return true;
    }();
    (void)registered;
}

// Renders the icon at 22, 32 and 64 px and skips sizes that give a null image, so a null icon
// yields an empty list. The dimensions come from the image, since a pixmap may be smaller than
// asked. Format_ARGB32 stores each pixel as a host-order 0xAARRGGBB word; qToBigEndian writes it
// as bytes A, R, G, B. For example, opaque red 0xFFFF0000 becomes FF FF 00 00, and a 22 px image
// takes 1936 bytes.
sni::IconPixmaps iconPixmaps(const QIcon& icon) {
    sni::IconPixmaps pixmaps;
    for (const int size : {22, 32, 64}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        sni::IconPixmap pixmap{image.width(), image.height(), {}};
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4) qToBigEndian(line[x], out);
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

// The name carries the pid and a per-process counter, so items never share a name; e.g. the second
// name made in process 4242 ends "-4242-2". Each publish() attempt that reaches this point takes a
// new number.
QString uniqueServiceName() {
    static std::atomic<int> instances{0};
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++instances);
}

}  // namespace

// org.kde.StatusNotifierItem at /StatusNotifierItem.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ title)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(qx17::sni::IconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(qx17::sni::IconPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(qx17::sni::IconPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(qx17::sni::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // The pixmaps are computed once here and served for both IconPixmap and ToolTip.
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item) : QDBusAbstractAdaptor(item), m_item(item) {
        m_pixmaps = iconPixmaps(item->m_icon);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    // Id and Title both report the title.
    QString title() const { return m_item->m_title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Every icon-name property is empty, so the icon reaches the host only as pixmaps.
    QString none() const { return {}; }
    sni::IconPixmaps iconPixmap() const { return m_pixmaps; }
    sni::IconPixmaps noPixmaps() const { return {}; }
    // A tooltip with no icon name, the same pixmaps, the title and an empty description.
    sni::ToolTip toolTip() const { return {QString(), m_pixmaps, m_item->m_title, QString()}; }
    bool itemIsMenu() const { return false; }
    // Points the host at the object DBusMenuAdaptor serves.
    QDBusObjectPath menu() const { return QDBusObjectPath(kMenuPath); }

public slots:
    // The click coordinates are ignored.
    void Activate(int, int) { emit m_item->activated(); }
    void SecondaryActivate(int, int) {}
    // Forwards the host's coordinates for hosts that draw no menu from the exported one.
    void ContextMenu(int x, int y) { emit m_item->contextMenuRequested(QPoint(x, y)); }
    void Scroll(int, const QString&) {}
    void ProvideXdgActivationToken(const QString&) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem* m_item;
    sni::IconPixmaps m_pixmaps;
};

// com.canonical.dbusmenu at /MenuBar: the icon's menu, one entry.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // The adaptor's parent is the separate menu object, so it is exported at kMenuPath rather than
    // next to the item interface.
    DBusMenuAdaptor(QObject* menuObject, StatusNotifierItem* item) : QDBusAbstractAdaptor(menuObject), m_item(item) {}

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The label is read live from the item, so a setExitText() change shows on the host's next
    // fetch. Unknown ids get an empty map.
    QVariantMap properties(int id) const {
        if (id == kRootId) return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
        if (id == kExitId) return {{QStringLiteral("label"), m_item->m_exitText}};
        return {};
    }

public slots:
    // A depth of 0 returns the node alone; any other depth under the root adds Exit. The property
    // filter is ignored, so every property is sent. For example, GetLayout(0, -1, {}) gives root
    // {children-display: submenu} with child {1, label: Exit}, plus the current revision. The
    // returned revision lets the host match the layout against LayoutUpdated.
    uint GetLayout(int parentId, int recursionDepth, const QStringList&, qx17::sni::MenuLayout& layout) {
        layout = {parentId, properties(parentId), {}};
        if (parentId == kRootId && recursionDepth != 0) layout.children.push_back({kExitId, properties(kExitId), {}});
        return m_item->m_menuRevision;
    }
    // Unknown ids are left out of the reply rather than reported.
    qx17::sni::MenuItems GetGroupProperties(const QList<int>& ids, const QStringList&) {
        sni::MenuItems items;
        for (const int id : ids)
            if (id == kRootId || id == kExitId) items.push_back({id, properties(id)});
        return items;
    }
    // An unknown id or name yields a default-constructed QVariant.
    QDBusVariant GetProperty(int id, const QString& name) { return QDBusVariant(properties(id).value(name)); }
    // Only "clicked" on Exit acts; other events, such as opening the root, are ignored.
    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        if (id == kExitId && eventId == QLatin1String("clicked")) emit m_item->exitChosen();
    }
    // Known events are handled in the order given; the ids returned are the ones that were not
    // recognised.
    QList<int> EventGroup(const qx17::sni::MenuEvents& events) {
        QList<int> unknown;
        for (const sni::MenuEvent& event : events) {
            if (event.id != kRootId && event.id != kExitId)
                unknown.push_back(event.id);
            else
                Event(event.id, event.eventId, event.data, event.timestamp);
        }
        return unknown;
    }
    // The menu never changes on opening, so no refresh is requested.
    bool AboutToShow(int) { return false; }
    // Unknown ids go to idErrors; the empty result means no entry needs an update.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
        for (const int id : ids)
            if (id != kRootId && id != kExitId) idErrors.push_back(id);
        return {};
    }

signals:
    // Of these, setExitText() emits LayoutUpdated.
    void ItemsPropertiesUpdated(const qx17::sni::MenuItems& updated, const qx17::sni::MenuItemKeysList& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    StatusNotifierItem* m_item;
};

// registerWireTypes() runs before the adaptors, whose properties use those types. The menu object
// is a child of the item, so it dies with it.
StatusNotifierItem::StatusNotifierItem(const QIcon& icon, const QString& title, const QString& exitText,
                                       QObject* parent)
    : QObject(parent), m_title(title), m_exitText(exitText), m_icon(icon) {
    registerWireTypes();
    m_itemAdaptor = new StatusNotifierItemAdaptor(this);
    m_menuObject = new QObject(this);
    m_menuAdaptor = new DBusMenuAdaptor(m_menuObject, this);
}

// Only a published item has anything to remove. Dropping the paths and the name is what lets the
// host drop the icon.
StatusNotifierItem::~StatusNotifierItem() {
    if (!m_published) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kItemPath);
    bus.unregisterObject(kMenuPath);
    bus.unregisterService(m_serviceName);
}

// Succeeds at once after a first success. On failure, the steps already done are undone so a later
// retry starts clean. The name is claimed only after both objects are exported, so a host that
// sees the name can already read them.
bool StatusNotifierItem::publish() {
    if (m_published) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_error = QStringLiteral("no session bus");
        return false;
    }
    m_serviceName = uniqueServiceName();
    if (!bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors) ||
        !bus.registerObject(kMenuPath, m_menuObject, QDBusConnection::ExportAdaptors)) {
        m_error = QStringLiteral("the object paths are taken: ") + bus.lastError().message();
        bus.unregisterObject(kItemPath);
        return false;
    }
    if (!bus.registerService(m_serviceName)) {
        m_error = QStringLiteral("the bus refused the name %1: %2").arg(m_serviceName, bus.lastError().message());
        bus.unregisterObject(kItemPath);
        bus.unregisterObject(kMenuPath);
        return false;
    }
    m_published = true;
    // Comes after m_published is set, since registerWithWatcher() does nothing for an unpublished
    // item.
    registerWithWatcher();
    return true;
}

namespace {

// Returns the watcher's unique name, or empty when there is no bus, no watcher or an error.
// Comparing unique names detects a restarted watcher even though its well-known name stays the
// same.
QString watcherOwner() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return {};
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kWatcherService);
    return owner.isValid() ? owner.value() : QString();
}

}  // namespace

// m_registered is cleared first so that registered() stays false until this call is answered. The
// owner is recorded at call time for watcherChanged(). The call is asynchronous with a 3 s
// timeout, and each call gets its own pending watcher, deleted after the reply.
void StatusNotifierItem::registerWithWatcher() {
    if (!m_published) return;
    m_registered = false;
    m_watcherOwner = watcherOwner();
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                       kWatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<> reply = *finished;
        if (reply.isError()) {
            emit registrationFailed(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        m_registered = true;
        emit registrationDone();
    });
}

// Queries the bus synchronously on every call, including each call to registered(). No watcher
// then and none now compares as unchanged.
bool StatusNotifierItem::watcherChanged() const { return watcherOwner() != m_watcherOwner; }

QString StatusNotifierItem::watcherService() { return kWatcherService; }

// Blocks for up to 1 s. It returns false for no bus, no watcher, an error reply or an empty reply.
// The reply's first argument is a variant wrapping the bool.
bool StatusNotifierItem::hostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kWatcherService)) return false;
    QDBusMessage get =
        QDBusMessage::createMethodCall(kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toBool();
}

// Identical text emits nothing. The revision is raised before the signal, so a host that
// re-fetches gets the new number: e.g. revision 1 becomes 2, and GetLayout then returns 2.
void StatusNotifierItem::setExitText(const QString& text) {
    if (text == m_exitText) return;
    m_exitText = text;
    emit m_menuAdaptor->LayoutUpdated(++m_menuRevision, kRootId);
}

}  // namespace qx17

#include "StatusNotifierItem.moc"
