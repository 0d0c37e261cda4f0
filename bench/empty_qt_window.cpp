// The yardstick of scripts/bench-startup.sh: an empty Qt window that ends as
// soon as it has been painted on screen, measured the same way as the program
// started with --exit-when-shown.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class EmptyWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_painted && isVisible()) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
