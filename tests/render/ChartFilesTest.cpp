// The chart and report files as the window and kevcalc write them, read back as their readers
// read them: the SVG as XML, the PDFs through poppler's tools. Runs offscreen.

#include "render/ChartFiles.h"
#include "FileReading.h"
#include "RecordingCanvas.h"
#include "TestGrid.h"
#include "data/Version.h"
#include "render/Fonts.h"
#include "render/ReportPdf.h"
#include "results/Chart.h"
#include "results/ReportSheet.h"
#include "seismic/SiteClass.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace kev;

namespace {

// The site's hazard comes from the test grid, so a request here needs coordinates that grid
// covers. Requests with entered values call runCalculation themselves, with an empty grid.
RunResult defaultSiteRun(const SiteRequest& request) {
    return runCalculation(test::defaultSiteGrid(), readSiteRequest(request));
}

// Returns the path for the outside tools to open, or an empty string when the file cannot be
// opened or is written short, which callers test before going on. The file is closed as the
// function returns, so its bytes are on disk before a tool reads them.
QString saved(const test::TempDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = QString::fromStdString((dir / name).string());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The points of the longest run of joined segments drawn in `color` at width 2: a class's curve.
QList<QPoint> recordedCurve(const test::RecordingCanvas& canvas, Rgb color, int width = 2) {
    // Segments join when one starts where the last one kept ended. Three joined segments give a
    // chain of four points; a gap starts a new chain, and only a strictly longer chain replaces
    // the longest. Short strokes in the same colour and width, such as a legend's sample,
    // therefore lose to the curve.
    QList<QPoint> longest;
    QList<QPoint> chain;
    for (const test::RecordedLine& line : canvas.lines) {
        if (line.width != width || line.color != color)
            continue;
        if (chain.isEmpty() || chain.last() != QPoint(line.x1, line.y1))
            chain = {QPoint(line.x1, line.y1)};
        chain << QPoint(line.x2, line.y2);
        if (chain.size() > longest.size())
            longest = chain;
    }
    return longest;
}

// Every font of the PDF is embedded: pdffonts lists each with "yes" in its "emb" column.
void checkFontsEmbedded(const QString& pdf) {
    // QVERIFY returns from this function only. A failure here is recorded against the running
    // test, but the caller carries on with its next statement.
    QString failure;
    const QStringList rows =
        QString::fromLocal8Bit(test::toolOutput(QStringLiteral("pdffonts"), {pdf}, &failure))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(rows.size() > 2, qPrintable(rows.join('\n'))); // two heading lines, then the fonts
    for (qsizetype i = 2; i < rows.size(); ++i) {
        // The columns are counted from the end because a font type such as "CID TrueType" has a
        // blank in it and shifts the columns counted from the left. The object ID takes two words,
        // which puts "emb" fifth from last.
        const QStringList columns = rows[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // ... emb sub uni object generation
        QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QStringLiteral("yes"),
                 qPrintable(rows[i]));
    }
}

// Neighbouring words of the PDF's text, as pdftotext lays its lines out.
QSet<QString> wordPairs(const QString& text) {
    // A pair joins words of one line only, whatever the width of the gap between them. The line
    // "0.10   0.345   0.20" gives "0.10 0.345" and "0.345 0.20"; a line of a single word gives
    // none. Looking up a pair matches whole words, where a plain search for "0.6 g" would also be
    // met by "10.6 g".
    QSet<QString> pairs;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            pairs.insert(words[i] + QLatin1Char(' ') + words[i + 1]);
    }
    return pairs;
}

// Each channel may differ by up to 39, so pixels slightly blended with their background by
// smoothing still count. Use it with colours that lie further apart than that, or one curve's
// pixels are counted for another.
int pixelsNear(const QImage& image, QColor color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) < 40 &&
                std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    return count;
}

} // namespace

// QTest runs each private slot as a test, and one with a partner ending in _data once for each row
// of that partner. The slots are found through the meta-object code, which is why the .moc is
// included at the end.
class ChartFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the bundled fonts are there for everything the tests
    // draw in this process. The kevcalc test starts a process of its own, which this call does not
    // reach.
    void initTestCase() { loadBundledFonts(); }

    void svgHoldsEachCurveAsOneLine_data() {
        // An index of 0 asks for all the classes at once, and 5 for SE alone. The first row also
        // covers the curves drawn at different widths.
        QTest::addColumn<int>("classIndex");
        QTest::newRow("SE") << 5;
        QTest::newRow("all classes") << 0;
    }
    void svgHoldsEachCurveAsOneLine() {
        QFETCH(int, classIndex);
        const SiteRequest request{"106.8167", "-6.1750", "6", "Jakarta", classIndex};
        const RunResult run = defaultSiteRun(request);
        QVERIFY(run.ok());
        const QByteArray svg = chartSvg(kDefaultChartSize, request, &run);
        // Set by svgLines as it parses. It is checked before the lines are used, since lines from
        // broken XML would prove nothing.
        bool wellFormed = false;
        const std::vector<test::SvgLine> lines = test::svgLines(svg, wellFormed);
        QVERIFY(wellFormed);
        QVERIFY(svg.contains("viewBox=\"0 0 855 520\""));
        QVERIFY(svg.contains(">Spektral Percepatan (g)</text>"));
        // The face with its fallbacks, never alone.
        QVERIFY(svg.contains("font-family=\"Tahoma, DejaVu Sans, sans-serif\""));
        QVERIFY(!svg.contains("font-family=\"Tahoma\""));
        QVERIFY(svg.contains(">Lokasi : Jakarta (Long: 106.8167, Lat: -6.1750)</text>"));
        // The shipped demonstration grid's notice names the grid the chart came from.
        QVERIFY(svg.contains(
            ">DEMONSTRATION hazard grid, not the national hazard map: not for design.</text>"));

        // Each class's curve, as the chart draws it segment by segment on a bitmap, is one line
        // of the SVG, its points where they map, between pixels: within half a pixel of the
        // bitmap's, and not all of them whole.
        test::RecordingCanvas recorded;
        drawRunChart(recorded, kDefaultChartSize.width(), kDefaultChartSize.height(), request, run);
        for (const ClassResult& result : run.classes) {
            const Rgb color = classColour(result.Kelas);
            // Among several curves SA's is drawn wider, to show either side of SBC's.
            const int width = run.classes.size() > 1 && result.Kelas == kClassSA ? 5 : 2;
            const QList<QPoint> curve = recordedCurve(recorded, color, width);
            // A curve that was not found would be an empty list. Asking for at least 120 points
            // first makes sure that the comparison below has a real curve to work on.
            QVERIFY(curve.size() >= 120);
            const QString stroke = QColor(color.red, color.green, color.blue).name();
            // A line matches when its colour, width and number of points agree, each point lies
            // within half a pixel and at least one is not whole. Half a pixel is the most that
            // rounding can move a coordinate, and 1e-6 absorbs the error of the decimals. The
            // count must be exactly 1: a curve split into pieces gives 0, one drawn twice gives 2.
            const auto same = std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
                if (line.stroke != stroke || line.width != QString::number(width) ||
                    line.points.size() != curve.size())
                    return false;
                for (qsizetype i = 0; i < curve.size(); ++i)
                    if (std::abs(line.points[i].x() - curve[i].x()) > 0.5 + 1e-6 ||
                        std::abs(line.points[i].y() - curve[i].y()) > 0.5 + 1e-6)
                        return false;
                return std::any_of(line.points.begin(), line.points.end(), [](QPointF p) {
                    return p.x() != std::round(p.x()) || p.y() != std::round(p.y());
                });
            });
            QVERIFY2(same == 1, qPrintable(stroke));
        }
    }

    // The SVG's description names the site as the chart's site line does: entered values
    // without coordinates have none to name.
    void svgDescriptionNamesTheSiteAsTheChartDoes_data() {
        // Only the longitude varies: the test fills in the latitude when there is a longitude and
        // leaves both blank otherwise, so no row has half a position.
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("description");
        QTest::newRow("place, no coordinates") << ""
                                               << "Gedung A"
                                               << "<desc>KEV2021 " KEV_VERSION ": Gedung A</desc>";
        QTest::newRow("coordinates, no place")
            << "106.8"
            << ""
            << "<desc>KEV2021 " KEV_VERSION ": (Long: 106.8, Lat: -6.2)</desc>";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "<desc>KEV2021 " KEV_VERSION "</desc>";
    }
    void svgDescriptionNamesTheSiteAsTheChartDoes() {
        QFETCH(QString, lon);
        QFETCH(QString, place);
        QFETCH(QString, description);
        SiteRequest request{lon.toStdString(), lon.isEmpty() ? "" : "-6.2", "6",
                            place.toStdString(), 4};
        // Entered values take the place of a lookup by coordinates, so the run succeeds with an
        // empty grid and even with no position at all.
        request.entered = EnteredHazard{"0.9", "0.3", "8", ""};
        const RunResult run = runCalculation(HazardGrid{}, readSiteRequest(request));
        QVERIFY(run.ok());
        const QByteArray svg = chartSvg(kDefaultChartSize, request, &run);
        QVERIFY2(svg.contains(description.toUtf8()), svg.left(800).constData());
        // A blank longitude printed through the usual pattern would leave "Long: ," behind.
        QVERIFY(!svg.contains("Long: ,"));
    }

    void chartPdfIsOnePageOfTheChart() {
        const SiteRequest request{"106.8167", "-6.1750", "6", "", 4};
        const RunResult run = defaultSiteRun(request);
        const test::TempDir dir;
        const QString pdf = saved(dir, "chart.pdf", chartPdf(kDefaultChartSize, request, run));
        QVERIFY(!pdf.isEmpty());
        QString failure;
        // pdfinfo gives sizes in points of 1/72 inch, so the width expected below is 855 × 72 / 96
        // = 641.25 and the height 520 × 72 / 96 = 390. The line break in the pattern for the pages
        // keeps "1" from matching 10 or more.
        const QString info =
            QString::fromLocal8Bit(test::toolOutput(QStringLiteral("pdfinfo"), {pdf}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))),
                 qPrintable(info));
        // 855 x 520 pixels at 96 dots per inch.
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page size: +641\\.?[0-9]* x 390"))),
            qPrintable(info));
        const QString text = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        // These strings can be found only if the PDF holds its labels as text with usable
        // character codes; letters drawn as outlines would look the same but give pdftotext
        // nothing.
        for (const char* shown : {"Spektral Percepatan (g)", "T (detik)", "Sds=0.68", "Ts=0.58"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);
        checkFontsEmbedded(pdf);
    }

    void reportPdf_data() {
        // The rows cover a class that fits on one page, a list of points that runs over to a
        // second, and all classes together. A longer Tmax gives more points, so a change in the
        // spacing of periods or in the layout can change these page counts.
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("tmax");
        QTest::addColumn<int>("pages");
        QTest::newRow("SD, Tmax 6: one page") << 4 << "6" << 1;
        QTest::newRow("SE, Tmax 20: the points go on") << 5 << "20" << 2;
        QTest::newRow("all classes, Tmax 20: a page each") << 0 << "20" << 6;
    }
    void reportPdf() {
        QFETCH(int, classIndex);
        QFETCH(QString, tmax);
        QFETCH(int, pages);
        const SiteRequest request{"106.8167", "-6.1750", tmax.toStdString(), "Kota Jakarta Pusat",
                                  classIndex};
        const RunResult run = defaultSiteRun(request);
        QVERIFY(run.ok());
        const test::TempDir dir;
        const QString pdf =
            saved(dir, "report.pdf", kev::reportPdf(request, run, QDate(2024, 5, 17)));
        QVERIFY(!pdf.isEmpty());

        QString failure;
        const QString info =
            QString::fromLocal8Bit(test::toolOutput(QStringLiteral("pdfinfo"), {pdf}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages))),
                 qPrintable(info));
        // A4 is 210 × 297 mm, which at 72 points to 25.4 mm is 595.3 × 841.9 points, rounded here.
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
        checkFontsEmbedded(pdf);

        // Every value and every point, as the text report has them.
        const QString text = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The expected strings come from the same request and run as the PDF, so no values are
        // copied into the test. A change in the calculation moves both sides together: this checks
        // that the values reach the page, not that they are right.
        const ReportSheet sheet = buildReportSheet(request, run);
        for (const std::string& shown : {sheet.title, sheet.notice})
            QVERIFY2(text.contains(utf8(shown)), shown.c_str());
        const QSet<QString> pairs = wordPairs(text);
        // A value without a unit, or with the degree sign, which follows it with no blank, is
        // looked for as plain text. With any other unit the value and unit must be neighbouring
        // words, as in "0.68 g". A value that itself holds a blank would never be found that way,
        // since the pairs are made of single words.
        const auto hasRow = [&](const SheetRow& row) {
            const QString value = utf8(row.value);
            return row.unit.empty() || row.unit == "\xC2\xB0"
                       ? text.contains(value + utf8(row.unit))
                       : pairs.contains(value + QLatin1Char(' ') + utf8(row.unit));
        };
        for (const SheetBlock& block : sheet.site)
            for (const SheetRow& row : block.rows)
                QVERIFY2(hasRow(row), row.label.c_str());
        QVERIFY(text.contains(QStringLiteral("Kota Jakarta Pusat")));
        // Counted over all classes, so that the check after the loop fails if the sheet has no
        // points and the loop had nothing to compare.
        int points = 0;
        for (const SheetClass& sheetClass : sheet.classes) {
            QVERIFY(text.contains(utf8(sheetClass.name)));
            for (const SheetBlock& block : sheetClass.blocks)
                for (const SheetRow& row : block.rows)
                    QVERIFY2(hasRow(row), (sheetClass.name + " " + row.label).c_str());
            // Each period must stand directly before its own value on a line. Finding the two
            // somewhere in the text would not show that they belong together.
            for (const SheetPoint& point : sheetClass.points) {
                ++points;
                QVERIFY2(pairs.contains(utf8(point.period) + QLatin1Char(' ') + utf8(point.value)),
                         (sheetClass.name + " " + point.period).c_str());
            }
        }
        QVERIFY(points > 120);
        // Program, version and date at every page's foot.
        QCOMPARE(text.count(QStringLiteral("KEV2021 ") + QLatin1String(kVersion) +
                            QStringLiteral(", 2024-05-17")),
                 pages);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%1\\b").arg(pages))));

        // Page 1 as a reader sees it: the title in ink at the top, and the chart with the curve
        // of every class in the class's colour.
        test::toolOutput(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                          QStringLiteral("-png"), pdf,
                          QString::fromStdString((dir / "page").string())},
                         &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // pdftoppm adds the page number to the name it is given, "page" becoming "page-1.png". It
        // pads the number with zeros once a document has ten pages or more, so a longer report
        // would need another name here.
        const QImage page(QString::fromStdString((dir / "page-1.png").string()));
        QVERIFY(!page.isNull());
        // Multiplying crosswise compares the ratio in whole numbers. At 100 dots per inch a page
        // of 827 × 1169 pixels gives 245490 - 245619 = -129. One pixel of height changes the
        // result by 210 and one of width by 297, so the limit leaves room for rounding, while a
        // page on its side is far outside it.
        QVERIFY(std::abs(page.height() * 210 - page.width() * 297) < 600); // A4 portrait
        QVERIFY(pixelsNear(page.copy(0, 0, page.width(), page.height() / 10), Qt::black) > 50);
        // The page must show each class of the run, so with all classes chosen the chart on page 1
        // has to hold every curve and not just that of the first class.
        for (const ClassResult& result : run.classes) {
            const Rgb color = classColour(result.Kelas);
            QVERIFY2(pixelsNear(page, QColor(color.red, color.green, color.blue)) > 30,
                     siteClass(result.Kelas).code.data());
        }
    }

    // kevcalc's chart and PDF files go where its other files go, with the same exit codes.
    void kevcalcFileTargets() {
#ifndef KEV_KEVCALC
        QSKIP("kevcalc is not built");
#else
        const test::TempDir dir;
        const QString path = QString::fromStdString(dir.path().string());
        // /dev/full opens like any file but fails each write for lack of space, which tests an
        // error that comes after the file was opened. The link gives it a name ending in .png.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path + "/full.png"));
        test::writeFile(dir / "kept.pdf", "kept");
        // The permission is taken away after the contents are written, as the other order would
        // stop the test's own write. The case needs an ordinary user, because root may write to
        // the file whatever its mode.
        std::filesystem::permissions(dir / "kept.pdf", std::filesystem::perms::owner_read);
        // Code 2 is expected where the target cannot be opened, being a folder, read-only or in a
        // folder that does not exist. Code 3 is expected where it opens but the writing fails.
        const struct {
            QStringList files;
            int code;
            const char* message;
        } cases[] = {
            {{"--chart", path + "/small.svg", "--chart-size", "400x300", "--place",
              QStringLiteral("Caf\u00e9 \u2013 Dago")},
             0,
             ""},
            {{"--chart", path + "/full.png"}, 3, "No space left on device"},
            {{"--pdf", path}, 2, "Is a directory"},
            {{"--pdf", path + "/kept.pdf"}, 2, "Permission denied"},
            {{"--chart", path + "/no-such-folder/chart.svg"}, 2, "no-such-folder"},
        };
        // kevcalc at the default site with `args`: its exit code, standard output and error.
        const auto kevcalcAt = [](const QStringList& args, QByteArray& out, QString& err) {
            // A kevcalc that does not start or is not done within a minute gives -1, which no case
            // expects, and leaves both outputs as they were. Standard output stays as raw bytes
            // because it may be a PNG or a PDF; the messages are decoded as text.
            QProcess kevcalc;
            kevcalc.start(KEV_KEVCALC, QStringList{"--lon", "106.8167", "--lat", "-6.1750",
                                                   "--data", KEV_PROGRAM_DIR} +
                                           args);
            if (!kevcalc.waitForFinished(60000))
                return -1;
            err = QString::fromLocal8Bit(kevcalc.readAllStandardError());
            out = kevcalc.readAllStandardOutput();
            return kevcalc.exitCode();
        };
        for (const auto& c : cases) {
            QByteArray out;
            QString err;
            const int code = kevcalcAt(c.files, out, err);
            QVERIFY2(code == c.code, qPrintable(c.files.join(' ') + ": " + err));
            QVERIFY2(err.contains(QLatin1String(c.message)), qPrintable(err));
            // The run handed to the drawing program says nothing when it succeeds.
            QVERIFY2(c.code != 0 || err.isEmpty(), qPrintable(err));
            // A file that could not be written leaves no report on standard output.
            QCOMPARE(out.startsWith("Tarvelin 2021\n"), c.code == 0);
        }
        QFile small(path + "/small.svg");
        QVERIFY(small.open(QIODevice::ReadOnly));
        const QByteArray svg = small.readAll();
        // The size comes from --chart-size; without it the drawing would have the default 855 ×
        // 520.
        QVERIFY(svg.contains("viewBox=\"0 0 400 300\""));
        // The place as typed, in UTF-8: "é" and "–" are written as themselves.
        QVERIFY2(svg.contains(": Caf\xC3\xA9 \xE2\x80\x93 Dago (Long: 106.8167"),
                 svg.left(600).constData());
        // The refused write must leave the old contents whole, neither emptied nor cut short.
        QCOMPARE(test::readFile(dir / "kept.pdf"), std::string("kept"));

        // "-": the chart or the PDF alone on standard output, the chart in the format named.
        const struct {
            // Each output must begin with its format's own signature, so a report or message
            // printed ahead of it fails the case. "PNG" in capitals shows that the format's name
            // may be given in either case.
            QStringList args;
            QByteArray start;
        } toStandardOutput[] = {
            {{"--pdf", "-"}, "%PDF-"},
            {{"--chart", "-", "--chart-format", "svg"}, "<?xml"},
            {{"--chart", "-", "--chart-format", "PNG"}, "\x89PNG"},
            {{"--chart", "-", "--chart-format", "pdf"}, "%PDF-"},
        };
        for (const auto& c : toStandardOutput) {
            QByteArray out;
            QString err;
            QVERIFY2(kevcalcAt(c.args, out, err) == 0, qPrintable(c.args.join(' ') + ": " + err));
            QVERIFY2(out.startsWith(c.start), qPrintable(c.args.join(' ')));
        }
        // "-" must mean standard output and not a file of that name, which would have appeared in
        // the working directory that kevcalc shares with this test.
        QVERIFY(!QFile::exists(QStringLiteral("-")));
#endif
    }
};

int main(int argc, char** argv) {
    // This must come before the application object, whose constructor picks the platform plugin.
    // Set later it has no effect, and the test would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ChartFilesTest test;
    // qExec returns the number of failed tests, so the exit code is 0 only when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "ChartFilesTest.moc"
