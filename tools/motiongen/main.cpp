// kevmotiongen: writes an example suite of ground motions, made by the program's own generator
// of enveloped, filtered noise, into a folder: 11 pairs of AT2 files and "suite.csv". For the
// README, the tests and the benchmarks; no recorded motion is copied anywhere.
//
//   kevmotiongen FOLDER [--pairs N] [--seed S] [--samples N] [--dt S]

#include "data/Routines.h"
#include "motions/SyntheticRecords.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::cerr << "usage: kevmotiongen FOLDER [--pairs N] [--seed S] [--samples N] [--dt S]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    kev::ExampleSuite suite;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            if (i + 1 >= argc)
                return usage();
            const std::string_view value = argv[++i];
            const auto number = kev::tryStof(value);
            if (!number || !(*number > 0.0))
                return usage();
            if (arg == "--pairs" && *number <= 10000.0)
                suite.pairs = static_cast<int>(*number);
            else if (arg == "--seed")
                suite.seed = static_cast<std::uint64_t>(*number);
            else if (arg == "--samples" && *number >= 2.0 && *number <= 4194304.0)
                suite.n = static_cast<std::size_t>(*number);
            else if (arg == "--dt")
                suite.dt = *number;
            else
                return usage();
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return usage();
        }
    }
    if (folder.empty())
        return usage();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "kevmotiongen: " << folder.string() << ": " << ec.message() << '\n';
        return 1;
    }
    std::filesystem::path file;
    std::string error;
    if (!kev::writeExampleSuite(suite, folder, file, error)) {
        std::cerr << "kevmotiongen: " << error << '\n';
        return 1;
    }
    std::cout << file.string() << ": " << suite.pairs << " pairs\n";
    return 0;
}
