// The "Advanced Settings" page with twelve macros: switching to it until the
// page is drawn (background, pointer sliders, macro section built from
// record.ini), and one recorded keystroke (press and release) reaching the
// event list.

#include <benchmark/benchmark.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/CHidMouseDlg.h"
#include "common/AtomicFile.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/FactorySettings.h"

namespace {

using namespace qx17;

// Stands in for the real sleeper, so any pause the window or the device code asks for returns at
// once and is not part of the timed work.
class NoSleep final : public Sleeper {
public:
    void sleepMs(int) override {}
};

// Fills an image of the given size with one colour and writes it as PNG, so the skin pages and
// buttons have images of the sizes the page expects.
void writePng(const std::filesystem::path& path, int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(QString::fromStdString(path.string()), "PNG");
}

// A skin folder with every image the Advanced page draws, and a settings
// folder whose record.ini holds twelve macros of twenty lines each.
struct Fixture {
    QTemporaryDir dir;
    // Built from dir's path, so dir must stay declared above it: members are constructed in
    // declaration order.
    std::filesystem::path root{dir.path().toStdString()};
    NoSleep sleeper;
    NullMessageSink messages;
    DeviceBackends backends;
    std::unique_ptr<NotificationArea> tray;
    // Declared after tray and backends, so the window is destroyed before them. It keeps
    // references to the tray, the enumerator and the sleeper.
    std::unique_ptr<CHidMouseDlg> window;

    Fixture() {
        const auto skin = root / "Skins" / "Default";
        std::filesystem::create_directories(skin);
        std::filesystem::create_directories(root / "config");
        writePng(skin / "main.png", 890, 660, QColor(20, 20, 20));
        writePng(skin / "BasicSet2.png", 890, 660, QColor(30, 60, 90));
        writePng(skin / "AdvancedSet2.png", 890, 660, QColor(90, 30, 60));
        writePng(skin / "button-normal.png", 105, 21, QColor(40, 40, 160, 230));
        writePng(skin / "button-over.png", 105, 21, QColor(200, 120, 0, 230));
        writePng(skin / "slider-light.png", 24, 11, QColor(250, 250, 250, 230));
        writePng(skin / "slider-dark.png", 24, 11, QColor(10, 10, 120, 230));
        writePng(skin / "Pane.png", 16, 16, QColor(120, 120, 120, 230));
        writePng(skin / "PaneMakingTick.png", 16, 16, QColor(0, 220, 0, 230));
        (void)writeFileAtomically(root / "config" / "config.bin", factoryConfigFile());
        (void)writeFileAtomically(root / "config" / "str.ini", factoryLabelFile());
        std::ofstream ini(root / "config" / "record.ini", std::ios::binary);
        // Twelve sections, Macro0 to Macro11, each with twenty items. Even items alternate by i %
        // 4: item 0 is "A   Dn" and item 2 is "A   Up". Odd items are "50 ms". The stream is
        // binary, so the \r\n endings are written as they stand.
        for (int m = 0; m < 12; ++m) {
            ini << "[Macro" << m << "]\r\nMacroLoopTimes=1\r\nItemCount=20\r\n";
            for (int i = 0; i < 20; ++i)
                ini << "Item" << i << "=" << (i % 2 ? "50 ms" : (i % 4 ? "A   Up" : "A   Dn")) << "\r\n";
        }
        // Closed here so the buffered text is on disk before the window reads record.ini.
        ini.close();
        backends = std::move(*makeDeviceBackends({true, 0}));
        tray = std::make_unique<NotificationArea>(true, false);
        window = std::make_unique<CHidMouseDlg>(MainWindowContext{root / "config", root / "Skins", *backends.enumerator,
                                                                  backends.monitor.get(), sleeper, messages,
                                                                  nullDebugLog(), *tray});
        // Initialise, show, then let Qt process the pending events, so the first paint is over
        // before any timing starts.
        window->initialise();
        window->showFromNotificationArea();
        QApplication::processEvents();
    }
};

void BM_SwitchToAdvancedPage(benchmark::State& state) {
    Fixture fixture;
    CHidMouseDlg& window = *fixture.window;
    for (auto _ : state) {
        // The switch back to the Basic page and its paint run outside the timing. Each timed
        // switch therefore starts from a drawn Basic page.
        state.PauseTiming();
        window.showBasicPage();
        QApplication::processEvents();
        state.ResumeTiming();
        window.showAdvancedPage();
        window.repaint();  // the page on screen, not only on the canvas
    }
    // Checked once after the loop: one list entry is expected per [MacroN] section that Fixture
    // wrote.
    if (!window.findChild<QListWidget*>(QStringLiteral("macroList")) ||
        window.findChild<QListWidget*>(QStringLiteral("macroList"))->count() != 12)
        state.SkipWithError("the macro list was not built");
}
BENCHMARK(BM_SwitchToAdvancedPage)->Unit(benchmark::kMillisecond);

void BM_RecordKeystroke(benchmark::State& state) {
    Fixture fixture;
    CHidMouseDlg& window = *fixture.window;
    window.showAdvancedPage();
    auto* events = window.findChild<QListWidget*>(QStringLiteral("eventList"));
    const QPoint start(740, 235);  // the "Start Recording" button
    auto key = [&](QEvent::Type type, int code) {
        // The native scan code is the evdev code plus 8, the X11 keycode offset. With KEY_A +
        // keystrokes % 10, the presses cycle through ten codes starting at KEY_A.
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, static_cast<quint32>(code + 8), 0, 0);
        QApplication::sendEvent(&window, &event);
    };
    // Starting at 64 makes the first iteration click "Start Recording" before any key is sent.
    int keystrokes = 64;
    for (auto _ : state) {
        if (keystrokes >= 62) {  // a recording holds 64 keystrokes: start over before the end
            state.PauseTiming();
            QMouseEvent press(QEvent::MouseButtonPress, start, window.mapToGlobal(start), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &press);
            keystrokes = 0;
            state.ResumeTiming();
        }
        key(QEvent::KeyPress, KEY_A + keystrokes % 10);
        key(QEvent::KeyRelease, KEY_A + keystrokes % 10);
        // A press and a release count as two. After 31 iterations the count is 62, and the next
        // iteration starts a new recording.
        keystrokes += 2;
    }
    // A null list and an empty one both mark the run as failed.
    if (!events || events->count() == 0) state.SkipWithError("nothing was recorded");
}
BENCHMARK(BM_RecordKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a display the benchmark draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is constructed first; the benchmark library then parses what is left of argc
    // and argv.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
