// The lateral forces in the PDF report as pdftotext reads them back: the section with its
// values and their clauses, the table of levels, and a system not permitted said in the
// report's language. Runs offscreen.

#include "FileReading.h"
#include "TestGrid.h"
#include "data/Format.h"
#include "render/Fonts.h"
#include "render/ReportPdf.h"
#include "results/CalculationRun.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace kev;

namespace {

// Entered values for class SD with risk category II (SDS 0.7333, SD1 0.5067: category D), and a
// building of three levels on the system `system`.
SiteRequest buildingRequest(const char* system, ReportLanguage language) {
    // Class index 4 is SD. With Ss = 1.0 and S1 = 0.4 its site factors are 1.1 and 1.9, so SDS =
    // 2/3 × 1.1 × 1.0 = 0.7333 and SD1 = 2/3 × 1.9 × 0.4 = 0.5067. Changing the hazard, class or
    // risk can move the design category away from D, on which both tests below depend.
    SiteRequest request;
    request.lonText = "106.8";
    request.latText = "-6.2";
    request.tmaxText = "4";
    request.classIndex = 4;
    request.entered = EnteredHazard{"1.0", "0.4", "8", ""};
    request.risk = RiskCategory::II;
    request.print.language = language;
    // The table's text is handed over beside its file name, and the test puts no such file on
    // disk. The levels stand at 4, 8 and 12, with weights of 1000, 1000 and 800, 2800 in all.
    request.building = BuildingTexts{"gedung.csv",
                                     "level,elevation,weight\nlantai 1,4,1000\nlantai 2,8,"
                                     "1000\natap,12,800\n",
                                     system,
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     false};
    return request;
}

// The PDF's text, its words each set off by one blank.
QString pdfText(const SiteRequest& request, const RunResult& run, QString& failure) {
    const test::TempDir dir;
    const QString path = QString::fromStdString((dir / "report.pdf").string());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray pdf = reportPdf(request, run, QDate(2027, 1, 3));
    file.write(pdf);
    // Closing flushes the PDF to disk; pdftotext is another process and would otherwise find it
    // incomplete.
    file.close();
    // simplified() turns each line break and run of blanks into a single blank, so a phrase that
    // wraps in a table cell is still found as one string.
    return QString::fromUtf8(
               test::toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &failure))
        .simplified();
}

} // namespace

class ForcePdfTest : public QObject {
    Q_OBJECT

private slots:
    // The fonts are loaded once, ahead of the first report that either test makes.
    void initTestCase() { loadBundledFonts(); }

    void theForcesHaveTheirSection() {
        const SiteRequest request = buildingRequest("C.5", ReportLanguage::Indonesian);
        const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
        // The forces are there only when a building was given, so their presence is tested before
        // they are looked into, and the later use of run.forces relies on this check.
        QVERIFY(run.ok() && run.forces && run.forces->ok());
        QString failure;
        const QString text = pdfText(request, run, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The base shear expected is taken from the run itself, so it follows the calculation and
        // only its way onto the page is checked.
        const QString shear = QString::fromStdString(formatFixed(run.forces->forces->x.V, 0, 1));
        for (const QString& expected :
             {QStringLiteral("Gaya lateral ekivalen"), QStringLiteral("Arah X"),
              QStringLiteral("Arah Y"),
              QStringLiteral("C.5 Rangka beton bertulang pemikul momen khusus"),
              QStringLiteral("SNI 1726:2019 Pasal 7.8.1.1; ASCE 7-16 12.8.1.1"),
              QStringLiteral("SNI 1726:2019 Tabel 17; ASCE 7-16 Table 12.8-1"),
              QStringLiteral("SDS / (R / Ie) menentukan"), QStringLiteral("atap"),
              QStringLiteral("12.000"), QStringLiteral("dasar"), shear + QStringLiteral(" kN")})
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral(" in: ") + text));
        // These words end the refusal that the other test looks for, "TIDAK DIIZINKAN untuk KDS
        // D", so a permitted system must not show them.
        QVERIFY(!text.contains(QStringLiteral("DIIZINKAN untuk")));

        // Without the building, no section.
        SiteRequest plain = request;
        // Nothing but the building is removed, so the section can be missing for no other reason.
        plain.building.reset();
        const RunResult spectrum = runCalculation(HazardGrid{}, readSiteRequest(plain));
        QVERIFY(!pdfText(plain, spectrum, failure).contains(QStringLiteral("Gaya lateral")));
    }

    void aSystemNotPermittedIsSaidInTheReportsLanguage() {
        const struct {
            ReportLanguage language;
            const char* said;
        } cases[] = {{ReportLanguage::Indonesian, "C.6 TIDAK DIIZINKAN untuk KDS D"},
                     {ReportLanguage::English, "C.6 not permitted in SDC D"}};
        // The system is refused but the report is still made, with the refusal written in it. The
        // sentence differs in more than its words, the category being "KDS" in one language and
        // "SDC" in the other, so each is spelt out in full.
        for (const auto& c : cases) {
            const SiteRequest request = buildingRequest("C.6", c.language);
            const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
            QString failure;
            const QString text = pdfText(request, run, failure);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            // Above each direction's values, and beside the category's row.
            QVERIFY2(text.count(QString::fromLatin1(c.said)) >= 4, qPrintable(text));
        }
    }
};

// The platform is named before the application exists, since that is when Qt reads it, and the
// result of qExec becomes the exit code.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ForcePdfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ForcePdfTest.moc"
