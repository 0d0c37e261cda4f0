// The Basic page's two busiest clicks on the real program window with the
// simulated mouse: opening a button's function list (the list box created,
// filled and painted), and a DPI step click with its repaint through the
// canvas. Closing the list again is not timed.

#include "app/CHidMouseDlg.h"
#include "common/Sleeper.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "ui/qt/BasicPage.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace qx17;

// Pauses return at once, so waits on the simulated mouse add nothing to the timed clicks.
class NoSleep final : public Sleeper {
public:
    void sleepMs(int) override {}
};

void writePng(const QString& path, int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
}

// A window on the Basic page with a plain skin of the right sizes.
struct BasicWindow {
    // The temporary folder is the first member, so it outlives the window that reads the skin and
    // settings from it.
    QTemporaryDir dir;
    NoSleep sleeper;
    NullMessageSink messages;
    DeviceBackends backends;
    std::unique_ptr<NotificationArea> tray;
    std::unique_ptr<CHidMouseDlg> window;

    BasicWindow() {
        const QString skin = dir.filePath("Skins/Default");
        QDir().mkpath(skin);
        QDir().mkpath(dir.filePath("config"));
        struct Image {
            const char* name;
            int width, height;
        };
        // Each name starts with "/" because it is appended directly to the skin path string.
        const Image images[] = {{"/main.png", 890, 660},
                                {"/BasicSet2.png", 890, 660},
                                {"/button-normal.png", 105, 21},
                                {"/button-over.png", 105, 21},
                                {"/DropdownBox-normal.png", 211, 21},
                                {"/DropdownBox-over.png", 211, 21},
                                {"/slider-RP-light.png", 70, 11},
                                {"/slider-RP-dark.png", 70, 11},
                                {"/slider-DPI-light.png", 16, 16},
                                {"/slider-DPI-dark.png", 16, 16},
                                {"/Pane.png", 16, 16},
                                {"/PaneMakingTick.png", 16, 16}};
        // Each image gets its own red component, 40 + 15 * index. The twelve images run from 40 to
        // 205, all within 0..255.
        int shade = 0;
        for (const Image& image : images)
            writePng(skin + image.name, image.width, image.height, QColor(40 + 15 * shade++, 60, 120, 230));
        const std::filesystem::path config = dir.filePath("config").toStdString();
        // A failed write throws, so the benchmark stops instead of timing a window with no
        // settings folder.
        if (!writeFileAtomically(config / "config.bin", factoryConfigFile()).ok() ||
            !writeFileAtomically(config / "str.ini", factoryLabelFile()).ok())
            throw std::runtime_error("cannot write the settings folder");
        auto made = makeDeviceBackends({true, 1});
        if (!made.ok()) throw std::runtime_error("no simulated mouse");
        backends = std::move(*made);
        tray = std::make_unique<NotificationArea>(true, false);
        window = std::make_unique<CHidMouseDlg>(MainWindowContext{config, dir.filePath("Skins").toStdString(),
                                                                  *backends.enumerator, backends.monitor.get(), sleeper,
                                                                  messages, nullDebugLog(), *tray});
        window->initialise();
        window->showFromNotificationArea();
        QApplication::processEvents();
    }
    // Requires the Basic page to be the one shown. Otherwise dynamic_cast yields null and the
    // dereference is invalid.
    BasicPage& page() { return *dynamic_cast<BasicPage*>(window->shownPage()); }
};

void BM_OpenFunctionList(benchmark::State& state) {
    BasicWindow w;
    // A point 5 px inside the top-left corner of button box 3, so the click lands inside the box.
    const QPoint box = basicpage::buttonBox(3).topLeft() + QPoint(5, 5);
    for (auto _ : state) {
        // The first click opens the list and is timed. The second click, untimed, closes it, so
        // every iteration starts with the list closed.
        w.page().click(box);
        QApplication::processEvents();  // the list paints
        benchmark::DoNotOptimize(w.page().functionList());
        state.PauseTiming();
        w.page().click(box);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFunctionList)->Unit(benchmark::kMicrosecond);

void BM_DpiStepClick(benchmark::State& state) {
    BasicWindow w;
    const QPoint low = basicpage::dpiStep(1, 2).topLeft() + QPoint(4, 4);
    const QPoint high = basicpage::dpiStep(1, 11).topLeft() + QPoint(4, 4);
    bool up = false;
    for (auto _ : state) {
        // Alternates between steps 2 and 11, so each click lands on a different step from the one
        // clicked before.
        up = !up;
        w.page().click(up ? high : low);
        QApplication::processEvents();  // the window shows the repainted column
    }
    // Read once after the loop, so the DPI levels the clicks produced count as used.
    benchmark::DoNotOptimize(w.window->settings().record.dpiLevel);
}
BENCHMARK(BM_DpiStepClick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without an X or Wayland display, Qt is sent to the offscreen platform so the benchmark can
    // still create and paint the window.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
