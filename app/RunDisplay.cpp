/*
 * Spreads one run over the panel, the sheets, the report and the chart, or empties them together.
 * show and clear set runShown_, which showOn later reads to decide what a sheet made late
 * receives. The chart takes two steps: resetChart supplies a blank bitmap, then drawChart draws on
 * it and sets chartDrawn_.
 */
#include "app/RunDisplay.h"

#include "app/ChartImage.h"
#include "app/GroundMotionSheet.h"
#include "app/LateralForceSheet.h"
#include "app/LazySheet.h"
#include "app/OfflineMapData.h"
#include "app/SitePanel.h"
#include "app/WindowLanguage.h"
#include "location/Land.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/Report.h"
#include "results/WindowSession.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace kev {

RunDisplay::RunDisplay(const WindowSession& session, Parts parts, std::function<QSize()> sheetSize,
                       std::function<ChartCurves()> curves)
    : session_(session), parts_(parts), sheetSize_(std::move(sheetSize)),
      curves_(std::move(curves)) {}

// The panel, the records' sheet and the report take `run`, while the forces' sheet and the chart
// ask the session. The session must therefore hold the same run before this is called.
void RunDisplay::show(const RunResult& run) {
    runShown_ = true;
    parts_.panel.showRun(run);
    if (GroundMotionSheet* motions = parts_.motions.made())
        motions->setRun(run);
    // A site from the grid that lies at sea is computed, with a note.
    parts_.panel.showSeaNote(run.source == HazardSource::Grid &&
                             !liesOnLand(shippedLand(), {run.Bujur, run.Lintang}));
    parts_.report.setPlainText(fromUtf8(joinLines(run.report, "\n")));
    if (LateralForceSheet* forces = parts_.forces.made())
        forces->showRun(session_.shownRun());
    redraw();
}

void RunDisplay::clear() {
    runShown_ = false;
    parts_.panel.clearRun();
    if (GroundMotionSheet* motions = parts_.motions.made())
        motions->clearRun();
    parts_.report.clear();
    if (LateralForceSheet* forces = parts_.forces.made())
        forces->showRun(nullptr);
    // Only the blank bitmap is wanted here: drawChart looks at the session's run and not at
    // runShown_, so redraw could bring the chart back.
    resetChart();
    parts_.chart.update();
}

// runShown_ is asked first, so after clear the sheet gets no run even if the session still has
// one.
void RunDisplay::showOn(GroundMotionSheet& motions) const {
    if (const RunResult* run = runShown_ ? session_.shownRun() : nullptr)
        motions.setRun(*run);
    else
        motions.clearRun();
}

void RunDisplay::showOn(LateralForceSheet& forces) const {
    forces.showRun(runShown_ ? session_.shownRun() : nullptr);
}

void RunDisplay::resetChart() {
    // Qt stacks override cursors, so this call needs its matching restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    parts_.chart.resetBitmap(sheetSize_());
    chartDrawn_ = false;
    QApplication::restoreOverrideCursor();
}

void RunDisplay::drawChart() {
    if (const RunResult* run = session_.shownRun()) {
        QtCanvas canvas = parts_.chart.canvas();
        // The chart speaks the window's language.
        SiteRequest labels = session_.labels();
        // `labels` is a copy; the language set here does not reach the session's own labels.
        labels.print.chartLanguage = windowLanguage();
        drawRunChart(canvas, parts_.chart.chartSize().width(), parts_.chart.chartSize().height(),
                     labels, *run, curves_());
        chartDrawn_ = true;
    }
    parts_.chart.update();
}

void RunDisplay::redraw() {
    resetChart();
    drawChart();
}

} // namespace kev
