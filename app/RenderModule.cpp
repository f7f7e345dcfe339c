// libkevrender.so: the chart and report files of kevcalc, drawn by the window's code on a Qt GUI
// application of its own, offscreen.

#include "RenderModule.h"
#include "ChartFiles.h"
#include "Fonts.h"
#include "ReportPdf.h"
#include "data/Version.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Qt's notes on the platform (a missing runtime folder, say) are no concern of kevcalc's user;
// kevcalc's own messages say what failed.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kevcalc: %s\n", message.toLocal8Bit().constData());
}

// The application the fonts and the drawing need, made once and kept to the process's end: on
// the offscreen platform, whatever display there is, with the fonts the window loads.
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

void deliverText(const kev::RenderJob& job, std::string_view text) {
    job.deliver(job.context, text.data(), text.size());
}

} // namespace

extern "C" __attribute__((visibility("default"))) int kev_render(const kev::RenderJob* job) {
    using kev::RenderKind;
    if (!job || !job->deliver)
        return 1;
    if (!job->request || !job->run) {
        deliverText(*job, "no run to draw");
        return 1;
    }
    if (job->layout != kev::kRenderLayout || !job->version ||
        std::strcmp(job->version, kev::kVersion) != 0) {
        deliverText(*job, "the chart and PDF module belongs to another build of kevcalc");
        return 1;
    }
    ensureApplication();
    const QSize size(job->width, job->height);
    QByteArray bytes;
    switch (job->kind) {
    case RenderKind::ChartPng: {
        const QImage image = kev::chartBitmap(size, *job->request, job->run);
        QString error;
        if (image.isNull()) {
            deliverText(*job, "not enough memory for a chart of that size");
            return 1;
        }
        if (!kev::encodeBitmap(image, "PNG", bytes, error)) {
            deliverText(*job, error.toStdString());
            return 1;
        }
        break;
    }
    case RenderKind::ChartSvg:
        bytes = kev::chartSvg(size, *job->request, job->run);
        break;
    case RenderKind::ChartPdf:
        bytes = kev::chartPdf(size, *job->request, *job->run);
        break;
    case RenderKind::ReportPdf:
        bytes = kev::reportPdf(*job->request, *job->run, QDate::currentDate());
        break;
    }
    job->deliver(job->context, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return 0;
}
