// Ground motions made for tests, benchmarks and the example suite: sine bursts and enveloped,
// filtered noise. Deterministic on every machine and library: the noise comes from the
// generator here (SplitMix64 and Box–Muller), not from the standard library's distributions.
#pragma once

#include "motions/Record.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kev {

// SplitMix64 (Steele, Lea and Flood 2014): 64 bits a call.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in (0, 1): never 0, so that its logarithm is finite.
    double uniform();
    // Standard normal by Box–Muller, the second of each pair kept for the next call.
    double normal();

private:
    std::uint64_t state_;
    double spare_ = 0.0;
    bool hasSpare_ = false;
};

// `amplitudeG` sin(2π (t - start) / period) for `cycles` whole periods from `start`, 0 elsewhere,
// at n samples of dt.
std::vector<double> sineBurst(double amplitudeG, double period, double cycles, double start,
                              double dt, std::size_t n);

// White noise from the seed filtered by a Kanai–Tajimi ground (a damped oscillator of
// `groundPeriod` and `groundDamping`, its absolute acceleration) and a Clough–Penzien high-pass
// (periods beyond about 8 s fade), shaped by the envelope of Saragoni and Hart with its peak at
// `peakShare` of the duration, and scaled to the peak `pgaG`.
struct NoiseMotion {
    std::uint64_t seed = 1;
    double dt = 0.01;
    std::size_t n = 2000;
    double pgaG = 0.3;
    double groundPeriod = 0.4;
    double groundDamping = 0.6;
    double peakShare = 0.3;
};
std::vector<double> filteredNoise(const NoiseMotion& motion);

// The example suite: `pairs` pairs of filtered noise of varied ground and strength, each pair's
// two components from seeds of their own, named "GM01"...; written as AT2 files
// "<id>-1.AT2", "<id>-2.AT2" and "suite.csv" into `folder` (which must exist) through
// writeOutputFile. Returns the suite file's path, or nothing with `error` set.
struct ExampleSuite {
    int pairs = 11;
    std::uint64_t seed = 2021;
    double dt = 0.01;
    std::size_t n = 4000;
};
std::vector<Record> exampleRecords(const ExampleSuite& suite); // component 1 and 2 of each pair
bool writeExampleSuite(const ExampleSuite& suite, const std::filesystem::path& folder,
                       std::filesystem::path& suiteFile, std::string& error);

} // namespace kev
