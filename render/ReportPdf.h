// The report of a run as a PDF: A4 portrait, the values, the chart as a drawing and the table of
// curve points, with the program, its version and the date at the foot of every page.
#pragma once

#include "results/CalculationRun.h"
#include "results/Chart.h"

#include <QByteArray>
#include <QDate>

namespace kev {

// The PDF of a completed run, dated `date`. A run of one class at the usual Tmax fits one page;
// a run of all classes gives each class a page of its own after the first, and a table too long
// for its page goes on over the next.
// Its chart shows the curves `curves` names.
QByteArray reportPdf(const SiteRequest& request, const RunResult& run, const QDate& date,
                     ChartCurves curves = ChartCurves::Design);

} // namespace kev
