#pragma once
// The program's own notice balloon: a small window with an icon, a title and
// the text, shown near the tray icon (or in a screen corner when the icon's
// place is unknown) when neither the notification area nor the desktop's
// notification service can show a notice. A click closes it early.

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace qx17 {

class BalloonWindow final : public QWidget {
    Q_OBJECT
public:
    BalloonWindow(const QString& title, const QString& text, bool warning, QWidget* parent = nullptr);

    // Shows the balloon next to `anchor` (the tray icon in screen
    // coordinates); an invalid anchor puts it in the top right corner of the
    // screen, where desktops show notices. It closes itself after `timeoutMs`.
    void showNear(const QRect& anchor, int timeoutMs);

    // Where a balloon of `size` goes for `anchor` on a screen whose free area
    // is `screen`: beside the icon on the side away from the screen edge,
    // always wholly on the screen.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& screen);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_closeTimer;
};

}  // namespace qx17
