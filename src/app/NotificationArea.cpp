/*
 * Builds the tray icon with its one-entry menu on demand, and sends balloons either through that
 * icon or, when there is no icon and desktop notifications are allowed, through DesktopNotifier.
 * addIcon makes the icon and menu once, and only when a tray is present. removeIcon hides and
 * deletes the icon, and the destructor does the same before deleting the menu. The exit text may
 * be set before or after the icon exists, because it is stored and also applied to a live action.
 */
#include "app/NotificationArea.h"

#include "app/DesktopNotifier.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <algorithm>

namespace qx17 {
namespace {

// Notices with very short time-outs would vanish before anyone could read
// them; they stay at least this long.
constexpr int kMinimumBalloonMs = 4000;

// The program's icon: the painted one beside the program or in the icon
// theme, else a plain drawn mouse.
QIcon programIcon() {
    QIcon icon;
    // Looks for 22- and 64-pixel PNGs in an icons folder beside the executable, and adds each size
    // found to the one icon.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/icons/vortane-%1.png");
    for (const int size : {22, 64})
        if (QFileInfo::exists(beside.arg(size))) icon.addFile(beside.arg(size), QSize(size, size));
    // The theme is asked only when no file was found, and a mouse is drawn only when that is empty
    // too.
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

} // namespace

NotificationArea::NotificationArea(bool trayPresent, bool desktopNotifications, QObject* parent)
    : QObject(parent), m_trayPresent(trayPresent), m_desktopNotifications(desktopNotifications) {}

NotificationArea::~NotificationArea() {
    removeIcon();
    delete m_menu;
}

void NotificationArea::addIcon() {
    if (!m_trayPresent || m_icon) return;
    m_icon = new QSystemTrayIcon(programIcon(), this);
    m_icon->setToolTip(QStringLiteral("VORTANE QX17"));
    // The menu gets no parent, so the destructor deletes it itself.
    m_menu = new QMenu;
    m_exitAction = m_menu->addAction(m_exitText);
    connect(m_exitAction, &QAction::triggered, this, &NotificationArea::exitChosen);
    m_icon->setContextMenu(m_menu);
    // Only a single click or a double click is passed on, and other activation reasons are
    // dropped.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) emit activated();
    });
    m_icon->show();
}

void NotificationArea::removeIcon() {
    if (!m_icon) return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
}

bool NotificationArea::iconShown() const { return m_icon && m_icon->isVisible(); }

void NotificationArea::setExitText(const QString& text) {
    m_exitText = text;
    if (m_exitAction) m_exitAction->setText(text);
}

void NotificationArea::showBalloon(const QString& title, const QString& text, int timeoutMs) {
    emit balloonShown(title, text, timeoutMs);
    // A 1500 ms request is shown for 4000 ms, while 10000 ms stays at 10000, and the signal above
    // still reports the requested value.
    const int shownMs = std::max(timeoutMs, kMinimumBalloonMs);
    if (m_icon) {
        m_icon->showMessage(title, text, QSystemTrayIcon::Information, shownMs);
    } else if (m_desktopNotifications) {
        DesktopNotifier::notify(title, text, shownMs);
    }
}

} // namespace qx17
