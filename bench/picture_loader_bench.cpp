// The preview of a large photo at the size of the attachment panel: a JPEG
// is read scaled (fast), a PNG has to be decoded whole and then scaled.

#include "model/ui/picture_loader.h"
#include "support/window_bench_main.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The preview panel of a page at a usual window size.
const QSize PanelSize(300, 260);

// A 6000 x 4000 photo-like picture (gradients and shapes, so that it
// compresses as a photo does), written once per format.
QString BigPicture(const char* format)
{
    const fs::path file =
        fs::temp_directory_path() /
        ("kestrin-picture-bench." + std::string(format == std::string("JPEG") ? "jpg" : "png"));
    if (!fs::exists(file)) {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor(30, 80, 160));
        gradient.setColorAt(1, QColor(220, 180, 90));
        painter.fillRect(image.rect(), gradient);
        for (int i = 0; i < 400; ++i) {
            painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200));
            painter.drawEllipse((i * 811) % 6000, (i * 433) % 4000, 200 + i % 300, 150 + i % 200);
        }
        painter.end();
        image.save(QString::fromStdString(file.string()), format, 90);
    }
    return QString::fromStdString(file.string());
}

void BM_PreviewJpeg(benchmark::State& state)
{
    const QString path = BigPicture("JPEG");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(path, PanelSize).Image.size());
}
BENCHMARK(BM_PreviewJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullReadJpeg(benchmark::State& state)
{
    const QString path = BigPicture("JPEG");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(path).Image.size());
}
BENCHMARK(BM_FullReadJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreviewPng(benchmark::State& state)
{
    const QString path = BigPicture("PNG");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(path, PanelSize).Image.size());
}
BENCHMARK(BM_PreviewPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "picture-loader");
}
