// One hover repaint of the main window: the over image of a text button and
// its caption drawn through the canvas, and the window refreshed from it.

#include "skins/qt/SkinStyle.h"
#include "ui/qt/CMemDC.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace qx17;

void writePng(const QString& path, int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
}

void BM_HoverRepaint(benchmark::State& state) {
    QTemporaryDir dir;
    writePng(dir.filePath("button-over.png"), 105, 21, QColor(200, 120, 0, 230));
    writePng(dir.filePath("button-normal.png"), 105, 21, QColor(40, 40, 160, 230));

    QWidget window;
    window.setFixedSize(890, 660);
    QImage canvas(890, 660, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    window.show();
    QApplication::processEvents();

    SkinStyle style;
    style.images.setSkinDir(dir.path());
    style.fonts = skinFontsFor(Language::English);
    const SkinButton ok{{562, 623, 667, 644}, "/button-normal.png", "/button-over.png", "Apply"};
    bool over = false;
    for (auto _ : state) {
        over = !over;
        {
            CMemDC dc(window, canvas);
            drawSkinButton(dc, style, ok, over);
        }
        window.repaint(ok.rect.rect());
    }
    benchmark::DoNotOptimize(canvas.constBits());
}
BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a display the benchmark draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
