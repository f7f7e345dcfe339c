// The PDF report's project block as pdftotext reads it back: every field the user typed stands
// whole, on as many lines as it takes, and the pages after the first name the project and the
// document in their head. Runs offscreen.

#include "render/ReportPdf.h"
#include "FileReading.h"
#include "TestGrid.h"
#include "render/Fonts.h"
#include "results/CalculationRun.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kev;

namespace {

// The words of the text, blanks and line ends alike as one blank: pdftotext breaks a wrapped
// field where the PDF does.
QString words(const QString& text) {
    return text.simplified();
}

} // namespace

class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadBundledFonts(); }

    void longProjectFieldsStandWhole() {
        SiteRequest request{"106.8167", "-6.1750", "6", "Jakarta", kAllClasses};
        request.print.withProject = true;
        ProjectBlock& project = request.print.project;
        project.name = "Gedung Rektorat Universitas Tadulako Kampus Bumi Tadulako Tondo, Tahap "
                       "Kedua Pembangunan Gedung Utama Berlantai Sembilan";
        project.buildingUse = "Kantor administrasi universitas, ruang rapat senat, arsip dan "
                              "perpustakaan pusat dengan ruang baca terbuka";
        project.address = "Jalan Soekarno Hatta Kilometer 9, Kelurahan Tondo, Kecamatan "
                          "Mantikulore, Kota Palu, Sulawesi Tengah 94148";
        project.note = "Nilai spektra diperiksa ulang terhadap data tanah dari penyelidikan "
                       "lapangan bulan Maret; lihat lampiran B untuk log bor BH-01 sampai BH-04.";
        project.documentNumber = "KEV/2024/PALU/017";
        const RunResult run = runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
        QVERIFY(run.ok());

        const test::TempDir dir;
        const QString path = QString::fromStdString((dir / "report.pdf").string());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray pdf = reportPdf(request, run, QDate(2024, 5, 17));
            QCOMPARE(file.write(pdf), pdf.size());
        }
        QString failure;
        const QString first = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QStringLiteral("1"), path, QStringLiteral("-")},
                             &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!first.contains(QChar(0x2026)));
        for (const std::string* field :
             {&project.name, &project.buildingUse, &project.address, &project.note})
            QVERIFY2(words(first).contains(QString::fromStdString(*field)),
                     qPrintable(QString::fromStdString(*field)));

        // A run of all classes takes a page a class: each after the first has the head, above
        // the class's values.
        const QString second = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"),
                              QStringLiteral("-l"), QStringLiteral("2"), path, QStringLiteral("-")},
                             &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString head = words(second.left(second.indexOf(QStringLiteral("FPGA"))));
        QVERIFY2(head.contains(QString::fromStdString(project.name)), qPrintable(head));
        QVERIFY2(head.contains(QStringLiteral("KEV/2024/PALU/017")), qPrintable(head));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ReportPdfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReportPdfTest.moc"
