// What the printed report of a run shows, as headed lists of labelled values: the one list the
// PDF report is laid out from.
#pragma once

#include "results/CalculationRun.h"
#include "results/ForceReport.h"
#include "results/ProjectBlock.h"
#include "results/SheetBlock.h"

#include <optional>
#include <string>
#include <vector>

namespace kev {

// A point of a curve, formatted as the text report's table has it.
struct SheetPoint {
    std::string period;
    std::string value;
};

// A class of the run: its blocks of values, and the points of its curve.
struct SheetClass {
    int Kelas = 0;    // 1..5
    std::string name; // its entry in the site-class list
    std::vector<SheetBlock> blocks;
    std::vector<SheetPoint> points;
};

struct ReportSheet {
    std::string title;
    std::string notice;              // the text report's notice line
    std::vector<SheetBlock> site;    // where the site is, and its hazard values
    std::vector<SheetClass> classes; // SA first
    std::string pointsHeading;       // above each class's table of curve points
    std::string periodHeading;       // the table's columns
    std::string valueHeading;
    // Set when the class came from a soil log: the classification's lines, laid out in a fixed
    // pitch so that its table stands in columns.
    std::string soilHeading;
    std::vector<std::string> soil;
    // The language of every text above, and the project block at the head (with `withProject`).
    ReportLanguage language = ReportLanguage::Indonesian;
    bool withProject = false;
    SheetBlock project;
    // The head of the second page and those after it, with `withProject`: the project's name, and
    // its document number on a line of its own.
    std::string pageHead;
    std::string damping; // the spectrum's damping and the units, below the chart
    std::string curveSource;
    // The site on the map, when the run has one: longitude and latitude in degrees.
    bool hasSite = false;
    double lon = 0.0;
    double lat = 0.0;
    // The lateral forces, when the run has them: on pages of their own after the spectrum's.
    std::optional<ForceSheet> forces;
};

// The sheet of a completed run. Values and points are formatted as the text report formats them.
ReportSheet buildReportSheet(const SiteRequest& request, const RunResult& run);

} // namespace kev
