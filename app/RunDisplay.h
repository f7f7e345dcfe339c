// The run shown, as the window shows it: its values on the left panel, the records' sheet and the
// lateral forces' sheet, its report, and its chart on the chart sheet's bitmap; or all of them
// emptied when an input is refused. The records' and the forces' sheets are made when first
// needed: one not made yet is given the run shown when it is made.
#pragma once

#include "results/Chart.h"

#include <QSize>

#include <functional>

class QPlainTextEdit;

namespace kev {

class ChartImage;
class GroundMotionSheet;
class LateralForceSheet;
class SitePanel;
class WindowSession;
struct RunResult;
template <class Sheet> class LazySheetOf;

class RunDisplay {
public:
    struct Parts {
        SitePanel& panel;
        ChartImage& chart;
        QPlainTextEdit& report;
        LazySheetOf<GroundMotionSheet>& motions;
        LazySheetOf<LateralForceSheet>& forces;
    };
    // `sheetSize` is the room the chart sheet has; `curves` what the chart draws.
    RunDisplay(const WindowSession& session, Parts parts, std::function<QSize()> sheetSize,
               std::function<ChartCurves()> curves);

    // The run the session shows now, in every part.
    void show(const RunResult& run);
    // The result boxes, the report and the chart of the run shown emptied.
    void clear();
    // A sheet just made shows what it would show had it been made at the start: the run shown,
    // or none after the display was emptied.
    void showOn(GroundMotionSheet& motions) const;
    void showOn(LateralForceSheet& forces) const;
    // A fresh white bitmap the size of the chart sheet.
    void resetChart();
    // The chart of the run shown drawn again, on the current bitmap.
    void drawChart();
    // A fresh bitmap with the chart of the run shown, after a resize or a change of curves.
    void redraw();
    // Whether the bitmap shows the run shown; false once blanked.
    bool chartDrawn() const { return chartDrawn_; }

private:
    const WindowSession& session_;
    Parts parts_;
    std::function<QSize()> sheetSize_;
    std::function<ChartCurves()> curves_;
    bool chartDrawn_ = false;
    bool runShown_ = false; // the sheets show the session's run; false before it and once emptied
};

} // namespace kev
