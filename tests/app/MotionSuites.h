// What the tests of the "Rekaman Gempa" sheet share: a run to scale a suite to, an example suite
// written into a folder, and a count of a chart's pixels of one colour.
#pragma once

#include "TestGrid.h"
#include "motions/SyntheticRecords.h"
#include "results/CalculationRun.h"
#include "results/Canvas.h"
#include "seismic/SiteClass.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <string>

namespace kev::test {

// A run of entered values of class SD: Ss 0.8 g, S1 0.4 g, TL 8 s, Tmax 6 s.
inline RunResult classRun() {
    SiteRequest request;
    request.tmaxText = "6";
    request.classIndex = static_cast<int>(SiteClass::SD);
    request.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    return runCalculation(HazardGrid{}, readSiteRequest(request));
}

// The suite file of an example suite of `pairs` pairs of `n` steps each, written into `dir`;
// empty when it could not be written.
inline std::filesystem::path exampleSuite(const std::filesystem::path& dir, int pairs,
                                          std::size_t n) {
    ExampleSuite example;
    example.pairs = pairs;
    example.n = n;
    std::filesystem::path suite;
    std::string error;
    return writeExampleSuite(example, dir, suite, error) ? suite : std::filesystem::path();
}

inline QString suiteOf(const TempDir& dir, int pairs, std::size_t n) {
    return QString::fromStdString(exampleSuite(dir.path(), pairs, n).string());
}

// Pixels of `color` in `image`.
inline int pixelsOf(const QImage& image, Rgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) == color.red && qGreen(p) == color.green && qBlue(p) == color.blue;
        }
    return count;
}

} // namespace kev::test
