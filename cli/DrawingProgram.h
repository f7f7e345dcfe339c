// How kevcalc comes by its chart and PDF files. They are drawn by the window's own code, in Qt,
// which no other start of kevcalc should pay for: kevcalc is built without it and, asked for a
// chart or a PDF, hands the whole run to its twin built with the drawing code, "kevcalc-render".
#pragma once

#include "results/CalculationRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kev {

enum class RenderKind {
    ChartPng,
    ChartSvg,
    ChartPdf,
    ReportPdf,
};

// Draws `kind` of the run into `bytes`; false with the reason in `error`. `width` and `height`
// are the chart's size in pixels, not used by the report.
using DrawFunction = bool (*)(RenderKind kind, int width, int height, const SiteRequest& request,
                              const RunResult& run, std::string& bytes, std::string& error);

// Replaces this process by the drawing program, given `args` (without the program name) and, when
// this process has read its standard input (an input file "-"), what it read as the drawing
// program's standard input; returns only when it cannot, with the reason.
using HandOverFunction = std::string (*)(const std::vector<std::string>& args,
                                         const std::optional<std::string>& standardInput);

// What a build of kevcalc does for a chart or a PDF: draws it itself (on any thread, once
// `prepare` has been called), or hands the run over.
// Neither (a test linking the tool's logic) refuses such a run.
struct Drawing {
    DrawFunction draw = nullptr;
    HandOverFunction handOver = nullptr;
    // Called on the program's main thread before `draw` is called on other threads (a batch's
    // workers): sets up what the drawing needs once.
    void (*prepare)() = nullptr;
};

// Where the drawing program may stand, for the program at `program`: beside it (the build tree),
// then in the installed folder relative to it (<prefix>/libexec for <prefix>/bin), from where it
// finds the same data folder, <prefix>/share/kev2021.
std::vector<std::filesystem::path> drawingProgramCandidates(const std::filesystem::path& program);

// The hand-over of kevcalc: starts the drawing program of this process's program, found by the
// program's own path (never by the environment or the command line), in its place. What was read
// of standard input, which the drawing program cannot read again, becomes its standard input: a
// file in memory holding those bytes, read from their start.
std::string handOverToDrawingProgram(const std::vector<std::string>& args,
                                     const std::optional<std::string>& standardInput);

} // namespace kev
