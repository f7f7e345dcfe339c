// kevgridgen: writes the demonstration hazard grid, "PGA-SS-S1.CSV" and "TL.CSV", into the folder
// given as the only argument (assets/data when none is given).

#include "DemoHazardModel.h"

#include "data/FileIO.h"
#include "data/GridLoader.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kevgridgen [folder]\n";
        return 2;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : "assets/data";
    const kev::DemoGridText text = kev::generateDemoGridText();

    std::string error;
    for (const auto& [name, bytes] :
         {std::pair{kev::kPgaFileName, &text.pga}, std::pair{kev::kTlFileName, &text.tl}}) {
        const std::filesystem::path path = dir / name;
        if (kev::writeOutputFile(path, *bytes, error) != kev::WriteStatus::Written) {
            std::cerr << "kevgridgen: " << error << '\n';
            return 1;
        }
        std::cout << path.string() << ": " << bytes->size() << " bytes\n";
    }
    return 0;
}
