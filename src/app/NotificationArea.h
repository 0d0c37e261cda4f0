#pragma once
// The program's icon in the desktop's notification area, its menu and its
// balloons. Where the desktop has no notification area, balloons go to the
// desktop's notification service instead, so notices still reach the user.

#include <QObject>
#include <QString>

class QMenu;
class QAction;
class QSystemTrayIcon;

namespace qx17 {

class NotificationArea : public QObject {
    Q_OBJECT
public:
    // `trayPresent`: the desktop shows tray icons. `desktopNotifications`:
    // without a tray, send balloons over D-Bus (tests switch it off).
    NotificationArea(bool trayPresent, bool desktopNotifications, QObject* parent = nullptr);
    ~NotificationArea() override;

    bool hasTray() const { return m_trayPresent; }

    // Puts the icon with its tooltip into the notification area.
    void addIcon();
    // Takes the icon away (before the program ends, so no dead icon stays).
    void removeIcon();
    bool iconShown() const;

    // The menu's only entry, in the interface language.
    void setExitText(const QString& text);
    // The icon's menu; null until the icon is shown.
    QMenu* menu() const { return m_menu; }

    void showBalloon(const QString& title, const QString& text, int timeoutMs);

signals:
    // Left click or double click on the icon.
    void activated();
    void exitChosen();
    // Every balloon as asked for (time-out as given, before any minimum).
    void balloonShown(const QString& title, const QString& text, int timeoutMs);

private:
    bool m_trayPresent;
    bool m_desktopNotifications;
    QString m_exitText = QStringLiteral("Exit");
    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_exitAction = nullptr;
};

} // namespace qx17
