// The PDFs of a batch ("kevcalc --csv ... --pdf-dir"), per PDF, beside their floor: one
// QPdfWriter page with a line chart of a spectrum (its axes, the curve, a title and a few labels)
// drawn in this process, its fonts already loaded. Each repetition runs the batch of 50 sites and
// then draws 50 floor pages, a pair under the same load; "ratio" is the batch's time per PDF over
// the floor's per page, and "goal_ratio" is 2. The batch runs on 1, 2 and 4 worker threads and on
// as many as the processors this process may run on (threads:0; taskset sets them); the floor is
// one page after the other on one thread.
//
// kevcalc checks the shipped sums, so the shipped data files are copied into a temporary folder,
// removed when the process ends; a first kevcalc run there writes "TABVAL.BIN".

#include "BenchProcess.h"
#include "ShippedDataCopy.h"
#include "data/FileIO.h"
#include "data/GridLoader.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kSites = 50;

using bench::millisecondsSince;
using bench::runProcess;

// The floor's page: an A4 PDF with a spectrum's line chart, axes, a title and tick labels.
bool drawFloorPage(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const QRectF chart(300, 400, 1800, 1200);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    painter.drawText(QPointF(300, 300), QStringLiteral("Spektrum respons desain, kelas situs SD"));
    painter.drawRect(chart);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    for (int i = 0; i <= 8; ++i) {
        const double x = chart.left() + chart.width() * i / 8;
        painter.drawLine(QPointF(x, chart.bottom()), QPointF(x, chart.bottom() + 20));
        painter.drawText(QPointF(x - 20, chart.bottom() + 70), QString::number(0.5 * i));
    }
    for (int i = 0; i <= 5; ++i) {
        const double y = chart.bottom() - chart.height() * i / 5;
        painter.drawLine(QPointF(chart.left() - 20, y), QPointF(chart.left(), y));
        painter.drawText(QPointF(chart.left() - 110, y + 10), QString::number(0.2 * i));
    }
    // Sa(T) of a spectrum with SDS 0.8, SD1 0.5: rising to the plateau, then 1/T.
    const double sds = 0.8, sd1 = 0.5, ts = sd1 / sds, t0 = 0.2 * ts;
    QPainterPath curve;
    for (int i = 0; i <= 400; ++i) {
        const double t = 4.0 * i / 400;
        const double sa = t < t0 ? sds * (0.4 + 0.6 * t / t0) : t < ts ? sds : sd1 / t;
        const QPointF at(chart.left() + chart.width() * t / 4,
                         chart.bottom() - chart.height() * sa / 1.0);
        if (i == 0)
            curve.moveTo(at);
        else
            curve.lineTo(at);
    }
    painter.setPen(QPen(Qt::blue, 6));
    painter.drawPath(curve);
    return painter.end();
}

class PdfFixture {
public:
    static PdfFixture& instance() {
        static PdfFixture fixture;
        return fixture;
    }
    PdfFixture(const PdfFixture&) = delete;
    PdfFixture& operator=(const PdfFixture&) = delete;

    std::optional<kev::bench::ShippedDataCopy> data;
    fs::path kevcalc; // ../kevcalc from the folder of this benchmark
    fs::path sites;
    fs::path folder;
    std::string error;

private:
    PdfFixture() {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        kevcalc = self.parent_path().parent_path() / "kevcalc";
        if (ec || !fs::exists(kevcalc)) {
            error = "kevcalc not found beside " + self.parent_path().string();
            return;
        }
        try {
            data.emplace("kevpdf-bench-");
        } catch (const fs::filesystem_error& failure) {
            error = failure.what();
            return;
        }
        const fs::path dir = data->dir();
        sites = dir / "bench-sites.csv";
        folder = dir / "bench-pdfs";
        fs::create_directories(folder, ec);
        std::string text = "id,lon,lat,class\n";
        for (int i = 0; i < kSites; ++i)
            text += "site" + std::to_string(i) + "," + std::to_string(106.0 + i * 0.01) +
                    ",-6.175,SD\n";
        if (kev::writeOutputFile(sites, text, error) != kev::WriteStatus::Written)
            return;
        if (!runProcess(batchArgs()) || !fs::exists(dir / kev::kBinaryGridFileName))
            error = "kevcalc did not load the grid and write its PDFs in " + dir.string();
        else if (!drawFloorPage(QString::fromStdString((folder / "floor.pdf").string())))
            error = "the floor's page was not drawn";
    }

public:
    // The batch, on `threads` worker threads, or as many as it chooses for 0.
    std::vector<std::string> batchArgs(int threads = 0) const {
        std::vector<std::string> args = {kevcalc.string(), "--data",       data->dir().string(),
                                         "--csv",          sites.string(), "--pdf-dir",
                                         folder.string()};
        if (threads > 0)
            args.insert(args.end(), {"--threads", std::to_string(threads)});
        return args;
    }
};

void BM_BatchPdfs(benchmark::State& state) {
    PdfFixture& fixture = PdfFixture::instance();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    const std::vector<std::string> batch = fixture.batchArgs(static_cast<int>(state.range(0)));
    const QString floorPath = QString::fromStdString((fixture.folder / "floor.pdf").string());
    double figureMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool figureRan = runProcess(batch);
        const double figureOnce = millisecondsSince(start) / kSites;
        start = Clock::now();
        bool floorDrawn = true;
        for (int i = 0; i < kSites; ++i)
            floorDrawn = drawFloorPage(floorPath) && floorDrawn;
        const double floorOnce = millisecondsSince(start) / kSites;
        if (!figureRan || !fs::exists(fixture.folder / "site49-SD.pdf") || !floorDrawn) {
            state.SkipWithError("the PDFs were not written");
            return;
        }
        figureMs += figureOnce;
        floorMs += floorOnce;
        state.SetIterationTime(figureOnce / 1000);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms_per_pdf"] = figureMs / n;
    state.counters["floor_ms_per_page"] = floorMs / n;
    state.counters["ratio"] = floorMs > 0 ? figureMs / floorMs : 0.0;
    state.counters["goal_ratio"] = 2;
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.SetLabel("floor: a QPdfWriter page with a line chart, drawn in-process");
}
BENCHMARK(BM_BatchPdfs)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
