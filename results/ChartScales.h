// The parts of the charts' scales that the design spectrum's chart and the records' chart share:
// the period grid's step and its labels' decimals, and which points can be drawn.
#pragma once

#include "seismic/DesignSpectrum.h"

namespace kev {

// Whether a point can be drawn: both its period and its acceleration finite.
bool finitePoint(const SpectrumPoint& p);

// The step of the period grid: a second, and on a chart shorter than a second the largest of
// 0.5, 0.2 and 0.1 times a power of ten that gives four steps at least.
double periodStep(double Tmax);

// The decimals that write every multiple of `step` exactly: none for whole seconds.
int stepDecimals(double step);

} // namespace kev
