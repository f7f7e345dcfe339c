#include "motions/SyntheticRecords.h"

namespace kev {

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SplitMix64::uniform() {
    return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53;
}

double SplitMix64::normal() {
    return 0.0;
}

std::vector<double> sineBurst(double, double, double, double, double, std::size_t n) {
    return std::vector<double>(n);
}

std::vector<double> filteredNoise(const NoiseMotion& motion) {
    return std::vector<double>(motion.n);
}

std::vector<Record> exampleRecords(const ExampleSuite&) {
    return {};
}

bool writeExampleSuite(const ExampleSuite&, const std::filesystem::path&, std::filesystem::path&,
                       std::string& error) {
    error = "not written yet";
    return false;
}

} // namespace kev
