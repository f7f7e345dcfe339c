// What a printed report says about the project it belongs to, and the language it is printed in:
// the head of the PDF report, kept with a job (results/Job.h).
#pragma once

#include "results/Words.h"

#include <string>

namespace kev {

// The project block at the head of the PDF report. Texts are UTF-8, as all the program's;
// an empty text prints as an empty line, to be filled in by hand.
struct ProjectBlock {
    std::string name;                 // the project
    std::string buildingUse;          // what the building is for
    std::string address;              // where it stands
    std::string owner;                // who owns it
    std::string engineer;             // who made the report
    std::string engineerRegistration; // the engineer's registration number
    std::string checker;              // who checked it
    std::string documentNumber;
    std::string date; // as the user writes it
    std::string note; // a free note

    bool empty() const { return *this == ProjectBlock{}; }
    bool operator==(const ProjectBlock&) const = default;
};

// The language of the PDF report, one of the program's languages. Every other output (the text
// report, the JSON, the CSV, the spectrum file, the chart) keeps its one wording.
using ReportLanguage = Language;

// What a job keeps of its PDF report: the project block and the language it is printed in.
struct ProjectPrint {
    ProjectBlock project;
    ReportLanguage language = ReportLanguage::Indonesian;
    bool operator==(const ProjectPrint&) const = default;
};

// What the PDF report prints besides the run: the project block (only with `withProject`) and the
// language.
struct ReportPrint : ProjectPrint {
    bool withProject = false;
    // The chart is the PDF report's: its words are in the report's language. Any other chart's
    // words are in `chartLanguage`: the window's language for the window's chart and the files
    // saved from it, Indonesian for kevcalc's chart files.
    bool reportChart = false;
    ReportLanguage chartLanguage = ReportLanguage::Indonesian;
};

} // namespace kev
