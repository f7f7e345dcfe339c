#include "app/RunDisplay.h"

#include "app/ChartImage.h"
#include "app/GroundMotionSheet.h"
#include "app/LateralForceSheet.h"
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

void RunDisplay::show(const RunResult& run) {
    parts_.panel.showRun(run);
    parts_.motions.setRun(run);
    // A site from the grid that lies at sea is computed, with a note.
    parts_.panel.showSeaNote(run.source == HazardSource::Grid &&
                             !liesOnLand(shippedLand(), {run.Bujur, run.Lintang}));
    parts_.report.setPlainText(fromUtf8(joinLines(run.report, "\n")));
    parts_.forces.showRun(session_.shownRun());
    redraw();
}

void RunDisplay::clear() {
    parts_.panel.clearRun();
    parts_.motions.clearRun();
    parts_.report.clear();
    parts_.forces.showRun(nullptr);
    resetChart();
    parts_.chart.update();
}

void RunDisplay::resetChart() {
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
