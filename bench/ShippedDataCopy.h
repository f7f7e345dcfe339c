// The shipped data files copied into a scratch folder, so that the binary grid a benchmark's first
// start writes does not land in the sources.
#pragma once

#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kev::bench {

// The folder and everything in it go with the object. Throws std::filesystem::filesystem_error
// when a file cannot be copied.
class ShippedDataCopy {
public:
    explicit ShippedDataCopy(const std::string& prefix) {
        std::random_device entropy;
        dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(entropy()));
        std::filesystem::create_directories(dir_);
        for (const char* name : {kPgaFileName, kTlFileName, kPlaceFileName})
            std::filesystem::copy_file(std::filesystem::path(KEV_SOURCE_DIR) / "assets/data" / name,
                                       dir_ / name);
    }
    ~ShippedDataCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ShippedDataCopy(const ShippedDataCopy&) = delete;
    ShippedDataCopy& operator=(const ShippedDataCopy&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

} // namespace kev::bench
