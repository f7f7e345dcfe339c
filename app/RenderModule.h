// The rendering module's one entry point. kevcalc loads the module (libkevrender.so) only for
// --chart and --pdf, so that its every other start stays free of Qt; the module draws with the
// window's own code. Nothing here needs Qt.
#pragma once

#include "results/CalculationRun.h"

#include <cstddef>

namespace kev {

enum class RenderKind : int {
    ChartPng,
    ChartSvg,
    ChartPdf,
    ReportPdf,
};

// The run crosses the boundary as the types it is: the module is built with kevcalc from the
// same sources, which `layout` and `version` confirm.
struct RenderJob {
    unsigned long long layout = 0; // kRenderLayout of the caller
    const char* version = nullptr; // kVersion of the caller
    RenderKind kind = RenderKind::ChartPng;
    int width = 0; // the chart's size in pixels; not used by the report
    int height = 0;
    const RunRequest* request = nullptr;
    const RunResult* run = nullptr;
    // Receives the file's bytes, or on failure the reason, once.
    void (*deliver)(void* context, const char* data, std::size_t size) = nullptr;
    void* context = nullptr;
};

// The sizes of what crosses, folded into one number: a module built from other sources differs.
inline constexpr unsigned long long kRenderLayout =
    ((sizeof(RenderJob) * 1000003ULL + sizeof(RunRequest)) * 1000003ULL + sizeof(RunResult)) *
        1000003ULL +
    sizeof(ClassResult);

// The entry's name and type: returns 0 when `deliver` was given the bytes, else 1.
inline constexpr const char* kRenderEntryName = "kev_render";
using RenderEntry = int (*)(const RenderJob* job);

} // namespace kev
