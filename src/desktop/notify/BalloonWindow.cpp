#include "desktop/notify/BalloonWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qx17 {
namespace {

constexpr int kMargin = 8;  // from the icon and from the screen edges
constexpr int kMaxTextWidth = 320;

}  // namespace

BalloonWindow::BalloonWindow(const QString& title, const QString& text, bool warning, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The title names the notice for the window list and for screen readers.
    setWindowTitle(title + QStringLiteral(": ") + text);

    auto* iconLabel = new QLabel(this);
    const QStyle::StandardPixmap kind = warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    iconLabel->setPixmap(style()->standardIcon(kind).pixmap(iconSize * 2));
    iconLabel->setAlignment(Qt::AlignTop);

    auto* titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    auto* textLabel = new QLabel(text, this);
    textLabel->setWordWrap(true);
    textLabel->setMaximumWidth(kMaxTextWidth);
    textLabel->setTextFormat(Qt::PlainText);
    titleLabel->setTextFormat(Qt::PlainText);

    for (QLabel* label : {titleLabel, textLabel}) label->setForegroundRole(QPalette::ToolTipText);

    auto* words = new QVBoxLayout;
    words->addWidget(titleLabel);
    words->addWidget(textLabel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 12, 10);
    layout->addWidget(iconLabel);
    layout->addLayout(words);
    // A fixed size: tiling compositors (sway) float such a window at its own
    // size instead of tiling it over the screen behind the other windows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &QWidget::close);
}

QPoint BalloonWindow::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    if (!anchor.isValid() || !screen.intersects(anchor))
        return {screen.right() - size.width() - kMargin + 1, screen.top() + kMargin};
    // Below an icon in the upper half of the screen, above one in the lower
    // half; centred on it where the screen allows.
    int y = anchor.center().y() < screen.center().y() ? anchor.bottom() + kMargin + 1
                                                      : anchor.top() - kMargin - size.height();
    int x = anchor.center().x() - size.width() / 2;
    const int left = screen.left() + kMargin;
    x = std::clamp(x, left, std::max(left, screen.right() - size.width() - kMargin + 1));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - size.height() + 1));
    return {x, y};
}

void BalloonWindow::showNear(const QRect& anchor, int timeoutMs) {
    adjustSize();
    QScreen* screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // A tray's panel may lie in the screen's reserved area: place within the
    // whole screen next to an icon, within the free area otherwise.
    const QRect area = screen ? (anchor.isValid() ? screen->geometry() : screen->availableGeometry()) : QRect();
    move(area.isValid() ? placement(anchor, size(), area) : QPoint(0, 0));
    show();
    m_closeTimer.start(timeoutMs);
}

void BalloonWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

void BalloonWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace qx17
