// kevmapgen: draws the pictures of the window's information sheets into one folder (assets/maps
// when none is given): the six hazard maps from the grid files, the formula sheet and the two
// logos.
//
//   kevmapgen [OUTDIR] [--data DIR] [--coast FILE]
//   kevmapgen --icons ICONDIR
//
// The second form writes only the program's icon (assets/desktop/icons): the left logo as
// "kev2021.svg" and as "kev2021-<N>.png" for every size N of the desktop's icon theme.
//
// DIR holds "PGA-SS-S1.CSV" and "TL.CSV" (assets/data), FILE is the coastline file
// (assets/coast/coastline.txt). The grid files must give the sums built into the program: the
// maps say whether the grid is the demonstration grid from what the program knows of its own.

#include "Drawing.h"
#include "FormulaSheet.h"
#include "HazardMap.h"
#include "Logos.h"

#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"
#include "location/Coastline.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Arguments {
    std::filesystem::path outDir = "assets/maps";
    std::filesystem::path dataDir = "assets/data";
    std::filesystem::path coastFile = "assets/coast/coastline.txt";
    std::filesystem::path iconDir; // --icons: the icons only, into this folder
};

// The sizes in pixels of the PNG icons, one folder each under share/icons/hicolor.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

bool parseArguments(int argc, char** argv, Arguments& arguments) {
    bool outGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--data" || arg == "--coast") && i + 1 < argc) {
            (arg == "--data" ? arguments.dataDir : arguments.coastFile) = argv[++i];
        } else if (arg == "--icons" && i + 1 < argc && arguments.iconDir.empty()) {
            arguments.iconDir = argv[++i];
            if (arguments.iconDir.empty())
                return false;
        } else if (!arg.starts_with("-") && !outGiven) {
            arguments.outDir = arg;
            outGiven = true;
        } else {
            return false;
        }
    }
    return outGiven ? arguments.iconDir.empty() : true;
}

// The grid as the program would accept it: the text files' sums must be the built-in ones.
bool gridMatchesBuiltInSums(const kev::IntegritySum& pga, const kev::IntegritySum& tl) {
    const kev::GridSums expected = kev::shippedGridSums();
    return pga.integer == expected.pgaInteger && tl.integer == expected.tlInteger &&
           std::fabs(pga.real - expected.pgaReal) <= 1e-6 &&
           std::fabs(tl.real - expected.tlReal) <= 0.1;
}

// PNG at the strongest compression (Qt takes it on a scale of 0 to 100). Written to memory first,
// then over the old file at once.
bool savePng(const QImage& image, const std::filesystem::path& path, std::string& error,
             std::size_t& bytes) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(100);
    if (!writer.write(image)) {
        error = path.string() + ": " + writer.errorString().toStdString();
        return false;
    }
    bytes = static_cast<std::size_t>(data.size());
    return kev::writeOutputFile(
               path, std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
               error) == kev::WriteStatus::Written;
}

// Reports one written picture.
void reportPicture(const std::filesystem::path& path, QSize size, std::size_t bytes) {
    std::cout << path.string() << ": " << size.width() << " x " << size.height() << " pixels, "
              << bytes << " bytes\n";
}

int writeIcons(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    const std::string svg = kev::leftLogoSvg();
    if (kev::writeOutputFile(dir / "kev2021.svg", svg, error) != kev::WriteStatus::Written) {
        std::cerr << "kevmapgen: " << error << '\n';
        return 1;
    }
    reportPicture(dir / "kev2021.svg", kev::kLeftLogoSize, svg.size());
    for (const int pixels : kIconSizes) {
        const std::filesystem::path path = dir / ("kev2021-" + std::to_string(pixels) + ".png");
        const QImage image = kev::renderLeftLogoIcon(pixels);
        std::size_t bytes = 0;
        if (!savePng(image, path, error, bytes)) {
            std::cerr << "kevmapgen: " << error << '\n';
            return 1;
        }
        reportPicture(path, image.size(), bytes);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const auto started = std::chrono::steady_clock::now();

    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::cerr << "usage: kevmapgen [OUTDIR] [--data DIR] [--coast FILE]\n"
                     "       kevmapgen --icons ICONDIR\n";
        return 2;
    }
    if (!arguments.iconDir.empty())
        return writeIcons(arguments.iconDir);

    const QFontInfo font(kev::pictureFont(20));
    if (font.family() != QString::fromLatin1(kev::kPictureFontFamily))
        std::cerr << "kevmapgen: warning: " << kev::kPictureFontFamily
                  << " is not installed (fonts-dejavu-core); the text uses "
                  << font.family().toStdString() << '\n';

    kev::HazardGrid grid;
    kev::IntegritySum pgaSum;
    kev::IntegritySum tlSum;
    std::string error;
    if (!kev::readGridText(arguments.dataDir, grid, pgaSum, tlSum, error)) {
        std::cerr << "kevmapgen: " << error << '\n';
        return 1;
    }
    if (!gridMatchesBuiltInSums(pgaSum, tlSum)) {
        std::cerr << "kevmapgen: the grid files in " << arguments.dataDir.string()
                  << " do not give the sums built into the program (data/IntegritySums.cpp)\n";
        return 1;
    }

    std::string coastText;
    if (!kev::readWholeFile(arguments.coastFile, coastText, error)) {
        std::cerr << "kevmapgen: " << error << '\n';
        return 1;
    }
    const kev::CoastlineReadResult coast = kev::parseCoastline(coastText);
    if (!coast.ok) {
        std::cerr << "kevmapgen: " << arguments.coastFile.string() << ": " << coast.error << '\n';
        return 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(arguments.outDir, ec);

    kev::MapOptions options;
    options.demonstration = kev::kDemonstrationGrid;
    struct Picture {
        std::string fileName;
        QImage image;
    };
    std::vector<Picture> pictures;
    for (const kev::MapLayer& layer : kev::hazardMapLayers())
        pictures.push_back(
            {layer.fileName, kev::renderHazardMap(grid, coast.coast, layer, options)});
    pictures.push_back({"formula.png", kev::renderFormulaSheet()});
    pictures.push_back({"logo-left.png", kev::renderLeftLogo()});
    pictures.push_back({"logo-right.png", kev::renderRightLogo()});
    // The logos as the window's left panel shows them: at twice the size of their places there,
    // so that a start decodes and scales a few pixels, sharp up to a pixel ratio of 2.
    pictures.push_back(
        {"logo-left-panel.png", kev::panelLogo(kev::renderLeftLogo(), kev::kLeftLogoPanelSize)});
    pictures.push_back(
        {"logo-right-panel.png", kev::panelLogo(kev::renderRightLogo(), kev::kRightLogoPanelSize)});

    for (const Picture& picture : pictures) {
        const std::filesystem::path path = arguments.outDir / picture.fileName;
        std::size_t bytes = 0;
        if (!savePng(picture.image, path, error, bytes)) {
            std::cerr << "kevmapgen: " << error << '\n';
            return 1;
        }
        reportPicture(path, picture.image.size(), bytes);
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << pictures.size() << " pictures in " << std::llrint(seconds * 1000) << " ms\n";
    return 0;
}
