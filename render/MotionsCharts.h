// The chart of a suite of ground-motion records against its target as a file or a picture: a
// bitmap, an SVG or a one-page PDF, drawn by the core's drawMotionsChart on a QtCanvas.
#pragma once

#include "results/MotionsRun.h"
#include "results/ProjectBlock.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace kev {

// A white bitmap of `size` with the chart of `motions`, at a pixel ratio of 1; a null image when
// the size cannot be had.
QImage motionsChartBitmap(QSize size, const MotionsRun& motions,
                          ReportLanguage language = ReportLanguage::Indonesian);

// The chart as an SVG drawing of `size` pixels, and as a one-page PDF of that size at 96 dots per
// inch.
QByteArray motionsChartSvg(QSize size, const MotionsRun& motions,
                           ReportLanguage language = ReportLanguage::Indonesian);
QByteArray motionsChartPdf(QSize size, const MotionsRun& motions,
                           ReportLanguage language = ReportLanguage::Indonesian);

// Draws the chart into `place` of `painter`'s drawing, laid out as on a bitmap of `size` pixels
// and scaled to the place.
void drawMotionsChartInto(QPainter& painter, const QRectF& place, QSize size,
                          const MotionsRun& motions, ReportLanguage language);

// The time histories of a matched suite's first record before and after its matching
// (results/MatchHistoryChart.h), drawn into `place` as on a bitmap of `size` pixels; nothing for
// a suite that was not matched.
void drawMatchHistoriesInto(QPainter& painter, const QRectF& place, QSize size,
                            const MotionsRun& motions, ReportLanguage language);

} // namespace kev
