// The offline map on the "Lokasi" sheet with the shipped places and grid, each figure printed
// beside its goal and as the fraction of it ("..._of_goal", at most 1 meets it):
// - the memory the map adds to the program and the engine's processes, over the same browser
//   showing an empty page, after the map has been shown at every zoom level with its hazard
//   field: goal 100 MB. It runs first, before any other map has been in the process;
// - the time from opening the sheet to the map drawn, the engine already running: with the map
//   loaded behind another sheet as the window's start leaves it, and with the map opened on the
//   shown sheet, its data written anew; goal 300 ms;
// - dragging the map with all places on it and the PGA field shown, at the zoom levels of the
//   whole country, of a province and of every place: the 95th percentile of the program's work
//   in a frame (goal 16.7 ms, a frame at 60 Hz; the slowest is printed too) and its work at the
//   drag's end, in which the places near the new view are placed (goal 50 ms), each beside the
//   same drag over the empty map.
// The engine runs offscreen unless QT_QPA_PLATFORM says otherwise, and without its sandbox. Its
// own log (Qt's messages, the pages' console, Chromium's log) is silenced, so that the output
// holds the figures only.

#include "ShippedDataCopy.h"
#include "SilentPrompts.h"
#include "app/MapBrowser.h"
#include "app/TForm1.h"
#include "app/map/OfflineMapScheme.h"
#include "data/IntegritySums.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The engine's view of a browser, which the map module made.
QWebEngineView* webView(kev::MapBrowser& browser) {
    return qobject_cast<QWebEngineView*>(browser.view());
}

constexpr double kShownGoalMs = 300;
constexpr double kFrameGoalMs = 1000.0 / 60;
constexpr double kDragEndGoalMs = 50;
constexpr double kMemoryGoalMB = 100;
constexpr int kWaitMs = 30000;

const QUrl kEmptyPage(QStringLiteral("about:blank"));
constexpr kev::MapPoint kJava{-7.0, 110.0};

// The shipped data in a scratch folder, and the tables loaded from it.
struct ShippedData {
    ShippedData() {
        config.dataDir = copy.dir();
        places = kev::loadPlaceTable(copy.dir(), kev::SUMKOTA);
        grid = kev::loadHazardGrid(copy.dir(), kev::shippedGridProof(), {});
    }
    bool loaded() const {
        return places.status == kev::PlaceLoadStatus::Loaded &&
               grid.status == kev::GridLoadStatus::Loaded;
    }
    // Writes the map's data as the window does, each browser anew.
    std::function<QByteArray()> dataWriter() const {
        return [this] { return kev::offlineMapData(places.list, places.table, &grid.grid); };
    }

    kev::bench::ShippedDataCopy copy{"kevmap-bench-"};
    kev::StartupConfig config;
    kev::bench::SilentPrompts prompts;
    kev::PlaceLoadResult places;
    kev::GridLoadResult grid;
};

ShippedData& shippedData() {
    static ShippedData instance;
    return instance;
}

QVariant evaluate(QWebEngineView* view, const QString& script) {
    auto answer = std::make_shared<std::pair<QVariant, bool>>();
    view->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                [answer](const QVariant& result) {
                                    *answer = {result, true};
                                });
    if (!QTest::qWaitFor([&answer] { return answer->second; }, kWaitMs))
        return {};
    return answer->first;
}

// The browser of the sheet on its own, shown at a common window size and showing an empty page,
// so that the engine is running.
std::unique_ptr<kev::MapBrowser> openBrowser() {
    auto browser = std::make_unique<kev::MapBrowser>(true);
    browser->setOfflineMapData(shippedData().dataWriter());
    browser->resize(1280, 720);
    browser->show();
    if (!QTest::qWaitForWindowExposed(browser.get()))
        return nullptr;
    QSignalSpy loaded(webView(*browser), &QWebEngineView::loadFinished);
    browser->navigate(kEmptyPage);
    return loaded.wait(kWaitMs) ? std::move(browser) : nullptr;
}

// Opens the offline map on the browser and waits until it is drawn.
bool showMap(kev::MapBrowser& browser, kev::MapPoint centre) {
    QSignalSpy ready(&browser, &kev::MapBrowser::offlineMapReady);
    browser.showOfflineMap(centre);
    return browser.offlineMapShown() || ready.wait(kWaitMs);
}

void setView(QWebEngineView* view, kev::MapPoint centre, int zoom) {
    evaluate(view, QStringLiteral("kevMap.map.setView([%1, %2], %3, {animate: false}); 0")
                       .arg(centre.lat)
                       .arg(centre.lon)
                       .arg(zoom));
}

void showHazard(QWebEngineView* view, const QString& name) {
    evaluate(view, QStringLiteral("var list = document.getElementById('kev-hazard');"
                                  "list.value = Array.from(list.options).find(function (o) {"
                                  "  return o.textContent.startsWith('%1'); }).value;"
                                  "list.dispatchEvent(new Event('change')); 0")
                       .arg(name));
}

// The proportional memory (PSS, shared pages split among their users) of this process and of
// every process under it, the engine's among them, in MB.
double processTreeMB() {
    std::set<int> tree{static_cast<int>(getpid())};
    // Parents come before their children in no fixed order: repeat until nothing is added.
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
                continue;
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const auto close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            int parent = 0;
            rest >> state >> parent;
            if (tree.count(parent) && tree.insert(std::stoi(name)).second)
                grown = true;
        }
    }
    double kB = 0;
    for (const int pid : tree) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss:"))
                kB += std::stod(line.substr(4));
    }
    return kB / 1024;
}

// What the engine and the program hold once a page has settled.
double settledMB() {
    QTest::qWait(3000);
    return processTreeMB();
}

// Times `drawMap`, which tells whether the map was drawn, as the iteration's time; keeps the
// slowest in `slowestMs`.
bool timeIteration(benchmark::State& state, double& slowestMs,
                   const std::function<bool()>& drawMap) {
    const auto start = Clock::now();
    if (!drawMap()) {
        state.SkipWithError("the offline map was not drawn");
        return false;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    slowestMs = std::max(slowestMs, took.count() * 1000);
    return true;
}

void reportAgainstGoal(benchmark::State& state, const std::string& name, double value,
                       double goal) {
    state.counters[name] = value;
    state.counters[name + "_goal"] = goal;
    state.counters[name + "_of_goal"] = value / goal;
}

void BM_MemoryAddedByTheMap(benchmark::State& state) {
    if (!shippedData().loaded()) {
        state.SkipWithError("the shipped data did not load");
        return;
    }
    for (auto _ : state) {
        auto browser = openBrowser();
        if (!browser) {
            state.SkipWithError("the browser could not be opened");
            break;
        }
        const double before = settledMB();
        if (!showMap(*browser, kJava)) {
            state.SkipWithError("the offline map was not drawn");
            break;
        }
        state.counters["first_shown_MB"] = settledMB() - before;
        showHazard(webView(*browser), QStringLiteral("PGA"));
        for (int zoom = 5; zoom <= 12; ++zoom)
            for (const kev::MapPoint at :
                 {kJava, kev::MapPoint{-2.0, 120.0}, kev::MapPoint{0.5, 101.0}})
                setView(webView(*browser), at, zoom);
        reportAgainstGoal(state, "added_MB", settledMB() - before, kMemoryGoalMB);
        state.counters["empty_page_MB"] = before;
    }
}
BENCHMARK(BM_MemoryAddedByTheMap)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the sheet when the window's start has loaded the map behind the credits.
void BM_MapShownOnOpeningTheSheet(benchmark::State& state) {
    double slowest = 0;
    for (auto _ : state) {
        kev::TForm1 form(shippedData().config, shippedData().prompts);
        if (form.FormCreate() != 0) {
            state.SkipWithError("the data did not load");
            break;
        }
        form.resize(1280, 720);
        QSignalSpy loaded(form.WebBrowser1, &kev::MapBrowser::offlineMapReady);
        form.show();
        // FormShow opens the map behind the credits: its scripts run, and it is drawn when its
        // sheet is shown.
        const bool loadedBehind =
            QTest::qWaitForWindowExposed(&form) &&
            QTest::qWaitFor([&form] { return form.WebBrowser1->lastAddress().isValid(); },
                            kWaitMs) &&
            QTest::qWaitFor(
                [&form] {
                    return evaluate(webView(*form.WebBrowser1), QStringLiteral("typeof kevMap"))
                               .toString() == QLatin1String("object");
                },
                kWaitMs);
        if (!loadedBehind) {
            state.SkipWithError("the offline map did not load");
            break;
        }
        const bool drawn = timeIteration(state, slowest, [&form, &loaded] {
            form.showSheet(u"TabLokasi");
            return form.WebBrowser1->offlineMapShown() || loaded.wait(kWaitMs);
        });
        if (!drawn)
            break;
    }
    reportAgainstGoal(state, "slowest_ms", slowest, kShownGoalMs);
}
BENCHMARK(BM_MapShownOnOpeningTheSheet)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Opening the map on the shown sheet from an empty page: the page, its data written anew from
// the loaded tables, the land and the places, drawn.
void BM_MapOpenedOnTheShownSheet(benchmark::State& state) {
    auto browser = openBrowser();
    if (!browser || !showMap(*browser, kJava)) {
        state.SkipWithError("the browser could not be opened");
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        QSignalSpy loaded(webView(*browser), &QWebEngineView::loadFinished);
        browser->navigate(kEmptyPage);
        if (!loaded.wait(kWaitMs)) {
            state.SkipWithError("the empty page did not load");
            break;
        }
        browser->setOfflineMapData(shippedData().dataWriter());
        if (!timeIteration(state, slowest, [&browser] { return showMap(*browser, kJava); }))
            break;
    }
    reportAgainstGoal(state, "slowest_ms", slowest, kShownGoalMs);
}
BENCHMARK(BM_MapOpenedOnTheShownSheet)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A drag of 120 frames, 6 pixels a frame, as the map's own dragging moves it: the map pane
// shifted and "move" told each frame, "moveend" at the end. Gives, in milliseconds, the work the
// program does in each frame (the pan and the map's "move" handlers) and at the drag's end (the
// "moveend" handlers, which place the places near the new view), when both are in. The frames
// themselves come at the engine's pace (30 Hz offscreen, the display's rate on a screen), which
// the program does not control, so the time between them is not what is measured.
constexpr const char* kDragScript = R"js(
(function (dx) {
    var map = kevMap.map, times = [], frames = 0;
    window.kevDrag = null;
    map.fire('movestart');
    function frame() {
        if (frames++ < 120) {
            var start = performance.now();
            map._rawPanBy(L.point(dx, 0));
            map.fire('move');
            times.push(performance.now() - start);
            requestAnimationFrame(frame);
            return;
        }
        var end = performance.now();
        map.fire('moveend');
        window.kevDrag = {frames: times, end: performance.now() - end};
    }
    requestAnimationFrame(frame);
    return 0;
})(%1)
)js";

struct Drags {
    std::vector<double> frames; // milliseconds, sorted
    double slowestEnd = 0;      // milliseconds
    bool finished = false;
    double p95() const { return frames[frames.size() * 95 / 100]; }
};

// `count` drags, to and fro.
Drags drag(QWebEngineView* view, int count) {
    Drags drags;
    for (int i = 0; i < count; ++i) {
        evaluate(view, QString::fromLatin1(kDragScript).arg(i % 2 == 0 ? 6 : -6));
        QVariantMap done;
        drags.finished = QTest::qWaitFor(
            [&] {
                done = evaluate(view, QStringLiteral("window.kevDrag")).toMap();
                return !done.isEmpty();
            },
            kWaitMs);
        if (!drags.finished)
            return drags;
        for (const QVariant& ms : done.value(QStringLiteral("frames")).toList())
            drags.frames.push_back(ms.toDouble());
        drags.slowestEnd = std::max(drags.slowestEnd, done.value(QStringLiteral("end")).toDouble());
    }
    std::sort(drags.frames.begin(), drags.frames.end());
    return drags;
}

// Argument: the zoom level (5 the whole country, 8 a province, 11 every place on its own). The
// work of a frame and of the drag's end is printed beside its goal and beside the same drag's
// over the empty map, without its layers (the floor: what the pan alone costs).
void BM_DragWithAllPlacesAndTheHazardField(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    auto browser = openBrowser();
    if (!browser || !showMap(*browser, kJava)) {
        state.SkipWithError("the offline map was not drawn");
        return;
    }
    QWebEngineView* view = webView(*browser);
    showHazard(view, QStringLiteral("PGA"));
    setView(view, kJava, zoom);
    Drags drags;
    for (auto _ : state) {
        drags = drag(view, 5);
        if (!drags.finished) {
            state.SkipWithError("the drag did not finish");
            return;
        }
    }
    evaluate(view, QStringLiteral(
                       "kevMap.map.eachLayer(function (l) { kevMap.map.removeLayer(l); }); 0"));
    const Drags floor = drag(view, 5);
    if (!floor.finished) {
        state.SkipWithError("the drag over the empty map did not finish");
        return;
    }
    reportAgainstGoal(state, "p95_frame_work_ms", drags.p95(), kFrameGoalMs);
    state.counters["p95_frame_work_ms_empty_map"] = floor.p95();
    state.counters["slowest_frame_work_ms"] = drags.frames.back();
    reportAgainstGoal(state, "drag_end_work_ms", drags.slowestEnd, kDragEndGoalMs);
    state.counters["drag_end_work_ms_empty_map"] = floor.slowestEnd;
    state.SetLabel("floor: the same drag over the empty map");
}
BENCHMARK(BM_DragWithAllPlacesAndTheHazardField)
    ->ArgName("zoom")
    ->Arg(5)
    ->Arg(8)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// Drops every message of Qt and of the pages' consoles.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    chromiumFlags += " --disable-logging --log-level=3";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags.trimmed());
    qputenv("QT_LOGGING_RULES", "*=false");
    qInstallMessageHandler(dropMessage);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    kev::registerOfflineMapScheme();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
