// kevcalc-render: kevcalc built with the drawing code, which kevcalc hands a run to when it is
// asked for a chart or a PDF. The files are drawn by the window's code on a Qt GUI application of
// its own, offscreen.

#include "cli/DrawingProgram.h"
#include "cli/Kevcalc.h"
#include "render/ChartFiles.h"
#include "render/Fonts.h"
#include "render/MotionsCharts.h"
#include "render/ReportPdf.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>

namespace {

// Qt's notes on the platform (a missing runtime folder, say) are no concern of kevcalc's user;
// kevcalc's own messages say what failed.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kevcalc: %s\n", message.toLocal8Bit().constData());
}

// The application the fonts and the drawing need, made once on the main thread and kept to the
// process's end: on the offscreen platform, whatever display there is, with the fonts the window
// loads. A batch's workers then draw on QImage, QPdfWriter and QSvgGenerator, which Qt allows off
// the GUI thread.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    static int argc = 3;
    static char program[] = "kevcalc";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {program, platformOption, platform, nullptr};
    new QGuiApplication(argc, argv);
    kev::loadBundledFonts();
}

bool drawRun(kev::RenderKind kind, int width, int height, const kev::SiteRequest& request,
             const kev::RunResult& run, std::string& bytes, std::string& error) {
    using kev::RenderKind;
    ensureApplication();
    const QSize size(width, height);
    // With records the chart is theirs: their spectra against the MCER target.
    const kev::MotionsRun* motions = run.motions && run.motions->ok() ? &*run.motions : nullptr;
    QByteArray drawn;
    switch (kind) {
    case RenderKind::ChartPng: {
        const QImage image = motions ? kev::motionsChartBitmap(size, *motions)
                                     : kev::chartBitmap(size, request, &run);
        if (image.isNull()) {
            error = "not enough memory for a chart of that size";
            return false;
        }
        QString encodeError;
        if (!kev::encodeBitmap(image, "PNG", drawn, encodeError)) {
            error = encodeError.toStdString();
            return false;
        }
        break;
    }
    case RenderKind::ChartSvg:
        drawn = motions ? kev::motionsChartSvg(size, *motions) : kev::chartSvg(size, request, &run);
        break;
    case RenderKind::ChartPdf:
        drawn = motions ? kev::motionsChartPdf(size, *motions) : kev::chartPdf(size, request, run);
        break;
    case RenderKind::ReportPdf:
        drawn = kev::reportPdf(request, run, QDate::currentDate());
        break;
    }
    bytes.assign(drawn.constData(), static_cast<std::size_t>(drawn.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kev::kevcalcProcessMain(args, {&drawRun, nullptr, &ensureApplication});
}
