// Speed of the window: a run for all classes with its report and chart, the redraw after a
// resize, and the start-up to the window shown. Uses the shipped data, copied to a scratch folder
// so that the binary grid written on the first start does not land in the sources. The chart's
// cases run at pixel ratios 1 and 2 and print their time beside its goal: "ms", "goal_ms" and
// "of_goal", the time as a fraction of the goal (at most 1 meets it).
//
// Runs on Qt's offscreen platform at its default screen, 800 x 800 pixels at a pixel ratio of 1
// (nothing else need be set up; "screen_w" and "screen_h" print the screen met). The window opens
// within it, and each case then sizes the window so that its chart sheet has the size the case
// names, 855 x 520 (the chart as the window was designed) or 1920 x 1080: offscreen, a window may
// be larger than its screen. A case that cannot size its window says what it got.

#include "ShippedDataCopy.h"
#include "SilentPrompts.h"
#include "app/ChartImage.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

struct Fixture {
    Fixture() {
        config.dataDir = data.dir();
        config.withBrowser = false;
    }
    kev::bench::ShippedDataCopy data{"kevui-bench-"};
    kev::StartupConfig config;
    kev::bench::SilentPrompts prompts;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// A shown window whose chart sheet has the given size; null, with the reason in the state's
// error, when it cannot be had.
std::unique_ptr<kev::TForm1> openWindow(benchmark::State& state, QSize sheet) {
    auto form = std::make_unique<kev::TForm1>(fixture().config, fixture().prompts);
    if (form->FormCreate() != 0) {
        state.SkipWithError("the window's start-up failed");
        return nullptr;
    }
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        state.SkipWithError("the window was not exposed");
        return nullptr;
    }
    const QSize screen = form->screen()->size();
    state.counters["screen_w"] = screen.width();
    state.counters["screen_h"] = screen.height();
    auto* pages = form->PageControl1->findChild<QStackedWidget*>();
    for (int attempt = 0; attempt < 5 && pages->size() != sheet; ++attempt) {
        form->resize(form->size() + sheet - pages->size());
        QCoreApplication::processEvents();
    }
    if (pages->size() == sheet)
        return form;
    const std::string why = "the chart sheet is " + std::to_string(pages->width()) + " x " +
                            std::to_string(pages->height()) + " on a screen of " +
                            std::to_string(screen.width()) + " x " +
                            std::to_string(screen.height()) + ", not " +
                            std::to_string(sheet.width()) + " x " + std::to_string(sheet.height());
    state.SkipWithError(why.c_str());
    return nullptr;
}

// The wall time of an iteration, beside its goal.
void reportAgainstGoal(benchmark::State& state, std::chrono::steady_clock::duration took,
                       double goalMs) {
    const auto iterations = std::max<benchmark::IterationCount>(state.iterations(), 1);
    const double ms =
        std::chrono::duration<double, std::milli>(took).count() / static_cast<double>(iterations);
    state.counters["ms"] = ms;
    state.counters["goal_ms"] = goalMs;
    state.counters["of_goal"] = ms / goalMs;
}

bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Argument: the chart's pixel ratio.
void BM_RunAllClassesWithReportAndChart(benchmark::State& state) {
    const auto ratio = static_cast<int>(state.range(0));
    auto form = openWindow(state, {855, 520});
    if (!form)
        return;
    form->ImgRsg->setPixelRatio(ratio);
    form->CBKelasSitus->setCurrentIndex(0);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        form->btnHitungClick();
        benchmark::DoNotOptimize(form->ImgRsg->bitmap().constBits());
    }
    reportAgainstGoal(state, std::chrono::steady_clock::now() - start, 20.0);
    if (form->ImgRsg->bitmap().size() != QSize(855, 520) * ratio || !form->state().shownRun() ||
        form->state().shownRun()->classes.size() != 5)
        state.SkipWithError("the run did not draw the chart");
}
BENCHMARK(BM_RunAllClassesWithReportAndChart)
    ->ArgName("ratio")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// Arguments: the item of the site-class list (4 class SD, 0 all classes) and the pixel ratio.
void BM_ResizeRedrawAt1920x1080(benchmark::State& state) {
    const auto classIndex = static_cast<int>(state.range(0));
    const auto ratio = static_cast<int>(state.range(1));
    auto form = openWindow(state, {1920, 1080});
    if (!form)
        return;
    form->ImgRsg->setPixelRatio(ratio);
    form->CBKelasSitus->setCurrentIndex(classIndex);
    form->btnHitungClick();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        form->FormResize();
        benchmark::DoNotOptimize(form->ImgRsg->bitmap().constBits());
    }
    reportAgainstGoal(state, std::chrono::steady_clock::now() - start, 16.0);
    if (form->ImgRsg->bitmap().size() != QSize(1920, 1080) * ratio)
        state.SkipWithError("the chart bitmap does not have the sheet's size");
    else if (isBlank(form->ImgRsg->bitmap()))
        state.SkipWithError("the resize left the chart blank");
}
BENCHMARK(BM_ResizeRedrawAt1920x1080)
    ->ArgNames({"class", "ratio"})
    ->ArgsProduct({{4, 0}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// From creating the window to its being on screen, the binary grid present, beside the floor:
// a bare Qt Widgets window of the same size created and shown in the same process, each
// iteration ("floor_ms", and the ratio to it).
void BM_StartUpToWindowShown(benchmark::State& state) {
    if (!openWindow(state, {855, 520})) // writes the binary grid
        return;
    if (!fs::exists(fixture().data.dir() / kev::kBinaryGridFileName)) {
        state.SkipWithError("no binary grid");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration floor{};
    Clock::duration figure{};
    for (auto _ : state) {
        auto start = Clock::now();
        {
            QWidget bare;
            bare.resize(1050, 584);
            bare.show();
            if (!QTest::qWaitForWindowExposed(&bare)) {
                state.SkipWithError("the bare window was not shown");
                break;
            }
        }
        floor += Clock::now() - start;
        start = Clock::now();
        {
            kev::TForm1 form(fixture().config, fixture().prompts);
            if (form.FormCreate() != 0) {
                state.SkipWithError("start-up failed");
                break;
            }
            form.show();
            if (!QTest::qWaitForWindowExposed(&form)) {
                state.SkipWithError("the window was not shown");
                break;
            }
        }
        const Clock::duration once = Clock::now() - start;
        figure += once;
        state.SetIterationTime(std::chrono::duration<double>(once).count());
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / n;
    state.counters["ratio"] =
        floor.count() > 0 ? static_cast<double>(figure.count()) / static_cast<double>(floor.count())
                          : 0.0;
}
BENCHMARK(BM_StartUpToWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime();

// The first showing of a map sheet, which decodes its picture (the time reported is per sheet);
// and the program's peak memory after all twelve sheets of a window have been shown.
void BM_FirstShowOfAMapSheet(benchmark::State& state) {
    double slowestMs = 0;
    for (auto _ : state) {
        auto form = openWindow(state, {855, 520});
        if (!form)
            break;
        double totalSeconds = 0;
        for (const char16_t* sheet :
             {u"TabMCEG", u"TabMCERSS", u"TabMCERS1", u"TabCRS", u"TabCR1", u"TabTL"}) {
            const auto start = std::chrono::steady_clock::now();
            form->showSheet(sheet);
            QCoreApplication::processEvents();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            totalSeconds += took.count();
            slowestMs = std::max(slowestMs, took.count() * 1000);
        }
        for (int sheet = 0; sheet < form->PageControl1->count(); ++sheet) {
            form->PageControl1->setCurrentIndex(sheet);
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(totalSeconds / 6);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["slowest_sheet_ms"] = slowestMs;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FirstShowOfAMapSheet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
