/*
 * Makes synthetic acceleration records from a seed and can write them out as a suite. The
 * generator's normal deviates become white noise, two oscillator passes colour it, an envelope
 * shapes it and a last scaling sets its peak. The example suite takes a fresh seed per component
 * from a master generator, and its records are written in pairs before the list that names them.
 * Records depend on the order in which numbers are drawn, so reordering the draws changes what a
 * seed gives.
 */
#include "motions/SyntheticRecords.h"

#include "data/FileIO.h"
#include "data/Format.h"
#include "motions/RecordWriter.h"
#include "motions/ResponseSpectrum.h"

#include <cmath>
#include <numbers>

namespace kev {

// The state steps by an odd constant modulo 2^64, so it takes every 64-bit value before repeating;
// the mixing works on a copy and never feeds back into the state.
std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SplitMix64::uniform() {
    // The top 53 bits, centred in their interval: (0, 1) open at both ends.
    return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53;
}

// Two uniform draws make two deviates: the cosine one is returned and the sine one waits in
// spare_, so the next call draws nothing. The radius is drawn before the angle, and swapping them
// would change a seed's sequence.
double SplitMix64::normal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    const double radius = std::sqrt(-2.0 * std::log(uniform()));
    const double angle = 2.0 * std::numbers::pi * uniform();
    spare_ = radius * std::sin(angle);
    hasSpare_ = true;
    return radius * std::cos(angle);
}

std::vector<double> sineBurst(double amplitudeG, double period, double cycles, double start,
                              double dt, std::size_t n) {
    std::vector<double> a(n, 0.0);
    const double end = start + cycles * period;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = dt * static_cast<double>(i);
        // Both ends count. With start 1 s, period 0.5 s and 4 cycles the burst runs to 3 s, where
        // whole cycles bring the sine back to zero, so it joins the zeros without a step.
        if (t >= start && t <= end)
            a[i] = amplitudeG * std::sin(2.0 * std::numbers::pi * (t - start) / period);
    }
    return a;
}

namespace {

// The response of an oscillator of `period` and `damping` to `input`: its relative
// displacement u and velocity v at every sample, by the recurrence of the response spectra.
void oscillatorResponse(const std::vector<double>& input, double period, double damping, double dt,
                        std::vector<double>& u, std::vector<double>& v) {
    const OscillatorStep k = oscillatorStep(period, damping, dt);
    // The oscillator starts at rest, so sample 0 stays zero; each later sample needs the state
    // before it and the input at both ends of the step.
    u.assign(input.size(), 0.0);
    v.assign(input.size(), 0.0);
    for (std::size_t i = 1; i < input.size(); ++i) {
        u[i] = k.a11 * u[i - 1] + k.a12 * v[i - 1] + k.b11 * input[i - 1] + k.b12 * input[i];
        v[i] = k.a21 * u[i - 1] + k.a22 * v[i - 1] + k.b21 * input[i - 1] + k.b22 * input[i];
    }
}

// The high-pass filter of Clough and Penzien: the period above which the motion fades, and its
// damping.
constexpr double kHighPassPeriod = 8.0;
constexpr double kHighPassDamping = 0.7;

} // namespace

std::vector<double> filteredNoise(const NoiseMotion& motion) {
    SplitMix64 generator(motion.seed);
    std::vector<double> white(motion.n);
    for (double& w : white)
        w = generator.normal();
    std::vector<double> u;
    std::vector<double> v;
    // Kanai–Tajimi: the absolute acceleration of the ground's oscillator on the white noise,
    // ü + w = -(2ζω u̇ + ω² u).
    const double omegaG = 2.0 * std::numbers::pi / motion.groundPeriod;
    oscillatorResponse(white, motion.groundPeriod, motion.groundDamping, motion.dt, u, v);
    std::vector<double> ground(motion.n);
    for (std::size_t i = 0; i < motion.n; ++i)
        ground[i] = -(2.0 * motion.groundDamping * omegaG * v[i] + omegaG * omegaG * u[i]);
    // Clough–Penzien: the relative acceleration of a slow oscillator on that, which takes out
    // the longest periods.
    const double omegaF = 2.0 * std::numbers::pi / kHighPassPeriod;
    // This overwrites u and v, so `ground` has to be complete before the second pass.
    oscillatorResponse(ground, kHighPassPeriod, kHighPassDamping, motion.dt, u, v);
    const double duration = motion.dt * static_cast<double>(motion.n);
    const double peakTime = motion.peakShare * duration;
    constexpr double kShape = 2.0;
    std::vector<double> a(motion.n);
    for (std::size_t i = 0; i < motion.n; ++i) {
        const double relative =
            -ground[i] - 2.0 * kHighPassDamping * omegaF * v[i] - omegaF * omegaF * u[i];
        // Saragoni–Hart: (t/tp)^b e^{b (1 - t/tp)}, 1 at its peak tp.
        const double s = motion.dt * static_cast<double>(i) / peakTime;
        // For 40 s of motion and a peak share of 0.25, tp is 10 s; at 20 s, s is 2 and the
        // envelope is 4 e^-2, about 0.54.
        a[i] = relative * std::pow(s, kShape) * std::exp(kShape * (1.0 - s));
    }
    const double peak = peakAbs(a);
    // A motion that is zero throughout, such as one of a single sample, stays as it is, which
    // avoids dividing by zero.
    if (peak > 0.0)
        for (double& x : a)
            x *= motion.pgaG / peak;
    return a;
}

namespace {

std::string exampleId(int pair) {
    return "GM" + formatInt(pair / 10, 0) + formatInt(pair % 10, 0);
}

} // namespace

std::vector<Record> exampleRecords(const ExampleSuite& suite) {
    SplitMix64 seeds(suite.seed);
    std::vector<Record> records;
    for (int pair = 1; pair <= suite.pairs; ++pair) {
        // Grounds from stiff to soft, strengths from moderate to strong, in a fixed cycle.
        const double groundPeriod = 0.15 + 0.07 * static_cast<double>((pair * 7) % 11);
        // Pair 1 gets 0.15 + 0.07 × 7 = 0.64 s and 0.15 + 0.035 × 5 = 0.325 g. Both cycles take
        // all 11 remainders before pair 12 repeats pair 1.
        const double pga = 0.15 + 0.035 * static_cast<double>((pair * 5) % 11);
        for (int component = 1; component <= 2; ++component) {
            NoiseMotion motion;
            // One draw per component, in pair order, so raising the number of pairs leaves the
            // earlier pairs' motions unchanged.
            motion.seed = seeds.next();
            motion.dt = suite.dt;
            motion.n = suite.n;
            motion.groundPeriod = groundPeriod * (component == 1 ? 1.0 : 1.15);
            motion.groundDamping = 0.6;
            motion.pgaG = pga * (component == 1 ? 1.0 : 0.8);
            motion.peakShare = 0.25;
            Record record;
            record.id = exampleId(pair);
            record.source = "motiongen seed " + formatInt(static_cast<long long>(suite.seed), 0) +
                            " pair " + formatInt(pair, 0) + " component " + formatInt(component, 0);
            record.dt = suite.dt;
            record.accelerationG = filteredNoise(motion);
            records.push_back(std::move(record));
        }
    }
    return records;
}

bool writeExampleSuite(const ExampleSuite& suite, const std::filesystem::path& folder,
                       std::filesystem::path& suiteFile, std::string& error) {
    const std::vector<Record> records = exampleRecords(suite);
    std::string csv = "id,file1,file2,units\n";
    for (std::size_t i = 0; i + 1 < records.size(); i += 2) {
        const std::string& id = records[i].id;
        std::string names[2];
        for (int component = 1; component <= 2; ++component) {
            const Record& record = records[i + static_cast<std::size_t>(component - 1)];
            names[component - 1] = recordFileName(id, component, RecordFormat::At2);
            const RecordHeader header{id, component, record.source, 1.0};
            // The first file that fails ends the work: files already written stay, and suite.csv,
            // written last, is not reached.
            if (writeOutputFile(folder / names[component - 1],
                                recordFileText(record, header, RecordFormat::At2),
                                error) != WriteStatus::Written)
                return false;
        }
        csv += id + "," + names[0] + "," + names[1] + ",g\n";
    }
    suiteFile = folder / "suite.csv";
    return writeOutputFile(suiteFile, csv, error) == WriteStatus::Written;
}

} // namespace kev
