/*
 * Adjusts ground acceleration records until their response spectra meet a target within a
 * tolerance, by adding wavelets timed to the oscillators' peaks. A single component and a pair run
 * the same loop: measure the spectrum, stop if it fits or a limit is reached, otherwise solve for
 * wavelet amplitudes, add them and correct any drift before measuring again. For a suite, worker
 * threads read and match the entries, after which the mean spectrum is judged and one common
 * factor derived. That factor is not put into the matched samples; it is applied when the records
 * are written, which requires a finished match of the same suite.
 */
#include "motions/SpectralMatching.h"

#include "data/FileIO.h"
#include "data/Format.h"

#include "motions/RecordReader.h"
#include "motions/RecordWriter.h"
#include "motions/RotD.h"
#include "motions/Wavelet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <thread>

namespace kev {

namespace {

// The oscillators of the range, computed once for a record's time step.
struct Oscillators {
    // The vectors run in parallel: entry i of each belongs to periods[i].
    std::vector<double> periods;
    std::vector<double> omega2; // ω²: from u to the pseudo-acceleration
    std::vector<double> decay;  // ζω
    std::vector<double> omegaD; // ω sqrt(1 - ζ²)
    std::vector<OscillatorStep> steps;
};

Oscillators makeOscillators(std::span<const double> periods, double damping, double dt) {
    Oscillators o;
    o.periods.assign(periods.begin(), periods.end());
    for (const double period : periods) {
        // Needs a period above 0, which refusalOf has checked before the matching functions get
        // here, and a damping below 1, since adjustOnce divides by omegaD.
        const double omega = 2.0 * std::numbers::pi / period;
        o.omega2.push_back(omega * omega);
        o.decay.push_back(damping * omega);
        o.omegaD.push_back(omega * std::sqrt(1.0 - damping * damping));
        o.steps.push_back(oscillatorStep(period, damping, dt));
    }
    return o;
}

// The amplitudes of the wavelets, b, from the responses C (row: period, column: wavelet) and the
// misfits r: C b = r solved as a ridge regression. The columns are first brought to a unit length
// (the responses of long and short periods differ by orders of magnitude), and then
// (CᵀC + μ I) b = Cᵀ r is solved by Cholesky. Periods close together whose peaks fall at one time
// give columns of C that are nearly the same; the ridge μ keeps their amplitudes from growing
// against one another and leaves the well-posed part of the system as it is. False when it fails.
constexpr double kRidge = 1e-3;

bool solveRidge(std::vector<double>& c, std::span<const double> r, std::size_t n,
                std::vector<double>& b) {
    // `c` is n by n, row by row, and its columns are rescaled in place, so the caller's matrix is
    // spent after the call.
    std::vector<double> scale(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k)
            sum += c[k * n + j] * c[k * n + j];
        // A column of zeros, from a wavelet that moves no oscillator by its peak time, gets scale
        // 0. Its amplitude then comes out as 0 with no division by zero.
        scale[j] = sum > 0.0 ? 1.0 / std::sqrt(sum) : 0.0;
        for (std::size_t k = 0; k < n; ++k)
            c[k * n + j] *= scale[j];
    }
    std::vector<double> m(n * n, 0.0);
    std::vector<double> rhs(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double* row = &c[k * n];
        for (std::size_t i = 0; i < n; ++i) {
            const double cki = row[i];
            // Zeros are common here: an oscillator that peaks before a wavelet starts has no
            // response to it.
            if (cki == 0.0)
                continue;
            rhs[i] += cki * r[k];
            // CᵀC is symmetric, so the upper triangle is summed and then mirrored below.
            for (std::size_t j = i; j < n; ++j)
                m[i * n + j] += cki * row[j];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Unit columns put 1 on the diagonal, so the ridge is a fixed 0.1 % of it. Two identical
        // columns would give the singular [[1, 1], [1, 1]]; with the ridge the pivots are 1.001
        // and 1.001 - 1/1.001, about 0.002, and the system can be solved.
        m[i * n + i] += kRidge;
        for (std::size_t j = 0; j < i; ++j)
            m[i * n + j] = m[j * n + i];
    }
    // Cholesky, m = L Lᵀ in the lower triangle.
    for (std::size_t j = 0; j < n; ++j) {
        double d = m[j * n + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= m[j * n + k] * m[j * n + k];
        // Written as a negation so that a NaN pivot fails too.
        if (!(d > 0.0))
            return false;
        d = std::sqrt(d);
        m[j * n + j] = d;
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = m[i * n + j];
            for (std::size_t k = 0; k < j; ++k)
                s -= m[i * n + k] * m[j * n + k];
            m[i * n + j] = s / d;
        }
    }
    b.assign(n, 0.0);
    // Forward substitution, L y = rhs, with y kept in `b`.
    for (std::size_t i = 0; i < n; ++i) {
        double s = rhs[i];
        for (std::size_t k = 0; k < i; ++k)
            s -= m[i * n + k] * b[k];
        b[i] = s / m[i * n + i];
    }
    // Back substitution, Lᵀ b = y, in place: going down from the last row, the entries after i are
    // already final. Lᵀ is read from the lower triangle by swapping the indices.
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= m[k * n + i] * b[k];
        b[i] = s / m[i * n + i];
    }
    // Back to the columns as they came in: a column of length 4 was scaled by 0.25, so a solved
    // amplitude of 2 means 0.5 of the original wavelet.
    for (std::size_t j = 0; j < n; ++j)
        b[j] *= scale[j];
    return true;
}

// One wavelet sampled on the record's steps it reaches.
struct SampledWavelet {
    std::size_t first = 0; // the first sample
    // Empty when the wavelet covers no sample of the record; values[k] belongs to sample first +
    // k.
    std::vector<double> values;
};

// One iteration's adjustment: the wavelets at the peaks of `peaks`, their amplitudes solving the
// responses at the peak times against `goal` - |peak|, a `relaxation` share of it added into
// `acc`. False when the system cannot be solved.
bool adjustOnce(std::vector<double>& acc, double dt, const Oscillators& osc,
                std::span<const double> goal, const std::vector<PeakResponse>& peaks,
                double damping, double relaxation) {
    const std::size_t n = osc.periods.size();
    const std::size_t samples = acc.size();
    if (samples < 2)
        return false;
    std::vector<std::size_t> peakIndex(n);
    std::vector<double> misfit(n);
    std::vector<SampledWavelet> wavelets(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double t = peaks[j].peakTime;
        // The peak time is dt times a sample index, so rounding recovers that index where
        // truncation could land one below. The clamp keeps it inside the record.
        peakIndex[j] = std::min<std::size_t>(
            samples - 1, static_cast<std::size_t>(std::max(0.0, std::round(t / dt))));
        const double sign = peaks[j].sign < 0 ? -1.0 : 1.0;
        // Signed like the displacement at the peak: a goal of 0.5 against a peak of 0.4 on the
        // negative side gives -0.1, which pushes the response further negative.
        misfit[j] = sign * (goal[j] - peaks[j].sa);
        const TaperedCosineWavelet w(osc.periods[j], damping,
                                     static_cast<double>(peakIndex[j]) * dt);
        // Ceiling and floor keep to the samples inside the wavelet's reach, cut at the record's
        // ends. A centre at 1.00 s with a reach of 0.012 s and dt 0.005 gives samples 198 to 202.
        const double from = std::max(0.0, std::ceil((w.centre() - w.reach()) / dt));
        const double to =
            std::min(static_cast<double>(samples - 1), std::floor((w.centre() + w.reach()) / dt));
        SampledWavelet& s = wavelets[j];
        // No sample falls within reach; the values stay empty, the column of C stays 0 and so does
        // the amplitude.
        if (to < from)
            continue;
        s.first = static_cast<std::size_t>(from);
        const std::size_t last = static_cast<std::size_t>(to);
        s.values.resize(last - s.first + 1);
        for (std::size_t k = s.first; k <= last; ++k)
            s.values[k - s.first] = w(static_cast<double>(k) * dt);
    }

    // C[i][j]: the pseudo-acceleration of oscillator i at its peak time under wavelet j of unit
    // amplitude, by the same recurrence as the spectra over the wavelet's samples and the free
    // vibration after them.
    std::vector<double> c(n * n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const SampledWavelet& s = wavelets[j];
        if (s.values.empty())
            continue;
        const std::size_t last = s.first + s.values.size() - 1;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = peakIndex[i];
            // The oscillator is at rest until the wavelet's first sample, so a peak at or before
            // it feels nothing and the entry stays 0.
            if (p <= s.first)
                continue;
            const OscillatorStep& k = osc.steps[i];
            // The recurrence runs to the peak or to the wavelet's end, whichever comes first. For
            // a wavelet on samples 100 to 140, a peak at 120 takes 20 steps; a peak at 180 takes
            // 40, and the closed form below covers the other 40.
            const std::size_t end = std::min(p, last);
            double u = 0.0, v = 0.0;
            for (std::size_t m = s.first; m < end; ++m) {
                const double a0 = s.values[m - s.first];
                const double a1 = s.values[m + 1 - s.first];
                // Held apart because the next line still needs the old u.
                const double un = k.a11 * u + k.a12 * v + (k.b11 * a0 + k.b12 * a1);
                v = k.a21 * u + k.a22 * v + (k.b21 * a0 + k.b22 * a1);
                u = un;
            }
            if (p > end) {
                const double tau = static_cast<double>(p - end) * dt;
                const double e = std::exp(-osc.decay[i] * tau);
                const double wd = osc.omegaD[i];
                u = e * (u * std::cos(wd * tau) + (v + osc.decay[i] * u) / wd * std::sin(wd * tau));
            }
            // In the units and sign convention of `misfit`: pseudo-acceleration, signed like u.
            c[i * n + j] = osc.omega2[i] * u;
        }
    }
    std::vector<double> b;
    // `acc` is untouched up to this point, so a failed solve leaves the record as it was.
    if (!solveRidge(c, misfit, n, b))
        return false;
    for (std::size_t j = 0; j < n; ++j) {
        const SampledWavelet& s = wavelets[j];
        const double amplitude = relaxation * b[j];
        // Wavelets of different periods may overlap; their contributions simply add up.
        for (std::size_t k = 0; k < s.values.size(); ++k)
            acc[s.first + k] += amplitude * s.values[k];
    }
    return true;
}

// An empty text means accepted. The checks guard later arithmetic: ω divides by the period, the
// misfit divides by the target and levelFactor takes a logarithm of it.
std::string refusalOf(std::span<const double> periods, std::span<const double> target, double dt,
                      const MatchOptions& options) {
    if (periods.empty() || periods.size() != target.size())
        return "no periods to match at";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        // The negated comparison refuses NaN as well; the finite test catches infinity.
        if (!(periods[i] > 0.0) || !std::isfinite(periods[i]))
            return "a period to match at is not above 0";
        if (!(target[i] > 0.0) || !std::isfinite(target[i]))
            return "the target is not above 0 at every period";
    }
    if (!(dt > 0.0))
        return "the time step is not above 0";
    if (!(options.tolerance > 0.0) || !(options.relaxation > 0.0) || options.relaxation > 1.0 ||
        options.maxIterations < 0)
        return "the tolerance, relaxation or iteration limit is out of range";
    return {};
}

MatchedComponent startComponent(std::span<const double> accelerationG, double dt,
                                const MatchOptions& options) {
    // `inputG` keeps the samples as given while `accelerationG` is the working copy. The motion is
    // measured before correctDrift runs, so `before` describes the input and not its corrected
    // form.
    MatchedComponent c;
    c.inputG.assign(accelerationG.begin(), accelerationG.end());
    c.accelerationG = c.inputG;
    c.before = measureMotion(c.accelerationG, dt);
    c.inputBaseline = correctDrift(c.accelerationG, dt, options.drift, options.baselineOrder);
    return c;
}

// A matched record that came to drift, its wavelets cut at the record's ends, corrected.
void keepFromDrift(MatchedComponent& c, double dt, const MatchOptions& options) {
    // Set and not cleared again, so one correction in any iteration marks the component.
    if (correctDrift(c.accelerationG, dt, options.drift, options.baselineOrder).applied)
        c.matchBaseline = true;
}

void finishComponent(MatchedComponent& c, double dt) {
    c.after = measureMotion(c.accelerationG, dt);
    c.durationChange = durationChange(c.before, c.after);
    // The absolute value flags a shortening as well as a lengthening.
    c.durationChanged = std::fabs(c.durationChange) > kDurationChangeLimit;
}

std::vector<double> rotd100Of(std::span<const double> a1, std::span<const double> a2, double dt,
                              std::span<const double> periods, double damping) {
    const std::vector<RotDValues> values = rotD(a1, a2, dt, periods, damping);
    std::vector<double> r(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        r[i] = values[i].rotd100;
    return r;
}

// exp of the mean of ln(target / Sa) over the periods where Sa is above 0; 1 when none is.
double levelFactor(std::span<const double> target, std::span<const double> sa) {
    // This is the geometric mean of the ratios: 2 and 8 give 4, while 2 and 0.5 cancel to 1, so
    // being high at one period offsets being low at another.
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < target.size() && i < sa.size(); ++i)
        if (sa[i] > 0.0 && std::isfinite(sa[i])) {
            sum += std::log(target[i] / sa[i]);
            ++count;
        }
    return count > 0 ? std::exp(sum / count) : 1.0;
}

void scaleComponents(MatchResult& result, double factor) {
    result.scale = factor;
    if (factor == 1.0)
        return;
    // One factor for all components keeps the ratio between the two of a pair.
    for (MatchedComponent& c : result.components)
        for (double& v : c.accelerationG)
            v *= factor;
}

bool stopped(const std::atomic<bool>* stop) {
    // A null pointer means the caller cannot cancel. Relaxed order is enough because no other data
    // is read on the strength of this flag.
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

} // namespace

void measureMisfit(std::span<const double> periods, std::span<const double> target,
                   std::span<const double> spectrum, double tolerance, MatchResult& result) {
    result.outside.clear();
    result.maxMisfit = 0.0;
    result.maxMisfitPeriod = periods.empty() ? 0.0 : periods.front();
    for (std::size_t i = 0; i < periods.size(); ++i) {
        // Relative and signed: a spectrum of 0.45 against a target of 0.5 gives -0.1. `spectrum`
        // and `target` need an entry for every period.
        const double misfit = (spectrum[i] - target[i]) / target[i];
        // A NaN is taken as the worst misfit, and no number replaces it afterwards since
        // comparisons with NaN are false.
        if (std::fabs(misfit) > std::fabs(result.maxMisfit) || std::isnan(misfit)) {
            result.maxMisfit = misfit;
            result.maxMisfitPeriod = periods[i];
        }
        // Negated so that a NaN misfit counts as outside and cannot pass for a match.
        if (!(std::fabs(misfit) <= tolerance))
            result.outside.push_back({periods[i], misfit});
    }
}

MatchResult matchComponent(std::span<const double> accelerationG, double dt,
                           std::span<const double> periods, std::span<const double> target,
                           const MatchOptions& options, const std::atomic<bool>* stop) {
    MatchResult result;
    result.error = refusalOf(periods, target, dt, options);
    if (accelerationG.size() < 2 && result.error.empty())
        result.error = "the record has fewer than two samples";
    // The status is left as constructed; matchSuiteEntry relies on that being Refused.
    if (!result.error.empty())
        return result;
    result.dt = dt;
    result.periods.assign(periods.begin(), periods.end());
    result.target.assign(target.begin(), target.end());
    result.components.push_back(startComponent(accelerationG, dt, options));
    // The reference holds because no component is added after this one.
    MatchedComponent& c = result.components.front();
    const Oscillators osc = makeOscillators(periods, options.damping, dt);
    // Taken after the input's drift correction and before any scaling, and it is the basis of the
    // scale factor.
    result.initial = pseudoSpectrum(c.accelerationG, dt, periods, options.damping);
    if (options.scaleFirst)
        scaleComponents(result, levelFactor(target, result.initial));

    for (;;) {
        // Full peaks and not just Sa, because adjustOnce needs each peak's time and sign.
        const std::vector<PeakResponse> peaks =
            peakResponses(c.accelerationG, dt, periods, options.damping);
        std::vector<double> sa(peaks.size());
        for (std::size_t i = 0; i < peaks.size(); ++i)
            sa[i] = peaks[i].sa;
        measureMisfit(periods, target, sa, options.tolerance, result);
        // The fit is tested before the iteration limit and the cancel, so a record already within
        // tolerance is Matched with no iterations, even with a limit of 0. A limit of 2 allows
        // three measurements, the last one judging the second adjustment.
        if (result.outside.empty()) {
            result.status = MatchStatus::Matched;
            break;
        }
        if (result.iterations >= options.maxIterations) {
            result.status = MatchStatus::NotMatched;
            break;
        }
        if (stopped(stop)) {
            result.status = MatchStatus::Cancelled;
            break;
        }
        if (!adjustOnce(c.accelerationG, dt, osc, target, peaks, options.damping,
                        options.relaxation)) {
            result.status = MatchStatus::NotMatched;
            break;
        }
        ++result.iterations;
        // Corrected before the next measurement, so the spectrum that is judged includes what the
        // correction did to it.
        keepFromDrift(c, dt, options);
    }
    // The spectrum of the record returned, by the spectrum code alone: what is reported.
    result.matched = pseudoSpectrum(c.accelerationG, dt, periods, options.damping);
    measureMisfit(periods, target, result.matched, options.tolerance, result);
    // The status can only be lowered here; Cancelled and NotMatched stay as the loop left them.
    if (result.status == MatchStatus::Matched && !result.outside.empty())
        result.status = MatchStatus::NotMatched;
    finishComponent(c, dt);
    return result;
}

MatchResult matchPair(std::span<const double> acceleration1G,
                      std::span<const double> acceleration2G, double dt,
                      std::span<const double> periods, std::span<const double> target,
                      const MatchOptions& options, const std::atomic<bool>* stop) {
    MatchResult result;
    result.pair = true;
    result.error = refusalOf(periods, target, dt, options);
    if ((acceleration1G.size() < 2 || acceleration2G.size() < 2) && result.error.empty())
        result.error = "a component has fewer than two samples";
    if (!result.error.empty())
        return result;
    result.dt = dt;
    result.periods.assign(periods.begin(), periods.end());
    result.target.assign(target.begin(), target.end());
    result.components.push_back(startComponent(acceleration1G, dt, options));
    result.components.push_back(startComponent(acceleration2G, dt, options));
    // Both components over the longer one's samples: a shorter one at rest after its end.
    const std::size_t samples = std::max(result.components[0].accelerationG.size(),
                                         result.components[1].accelerationG.size());
    // Done after startComponent, so `inputG` and `before` refer to the component at its own
    // length. The equal lengths let both be adjusted over the same samples.
    for (MatchedComponent& c : result.components)
        c.accelerationG.resize(samples, 0.0);
    const Oscillators osc = makeOscillators(periods, options.damping, dt);
    std::vector<double> goal(periods.size());
    result.initial = rotd100Of(result.components[0].accelerationG,
                               result.components[1].accelerationG, dt, periods, options.damping);
    if (options.scaleFirst)
        scaleComponents(result, levelFactor(target, result.initial));

    for (;;) {
        // Measured once per pass, before either component changes, so both goals are derived from
        // the same state of the pair.
        const std::vector<double> r =
            rotd100Of(result.components[0].accelerationG, result.components[1].accelerationG, dt,
                      periods, options.damping);
        measureMisfit(periods, target, r, options.tolerance, result);
        if (result.outside.empty()) {
            result.status = MatchStatus::Matched;
            break;
        }
        if (result.iterations >= options.maxIterations) {
            result.status = MatchStatus::NotMatched;
            break;
        }
        if (stopped(stop)) {
            result.status = MatchStatus::Cancelled;
            break;
        }
        bool adjusted = true;
        for (MatchedComponent& c : result.components) {
            const std::vector<PeakResponse> peaks =
                peakResponses(c.accelerationG, dt, periods, options.damping);
            // Each component towards the target times its share of the pair's RotD100.
            for (std::size_t i = 0; i < periods.size(); ++i)
                goal[i] = r[i] > 0.0 ? target[i] * peaks[i].sa / r[i] : target[i];
            // After a failure in the first component, the && skips the adjustment of the second.
            adjusted = adjusted && adjustOnce(c.accelerationG, dt, osc, goal, peaks,
                                              options.damping, options.relaxation);
        }
        if (!adjusted) {
            result.status = MatchStatus::NotMatched;
            break;
        }
        ++result.iterations;
        // Waits until both components are adjusted, so a pass that fails to solve ends without a
        // drift correction.
        for (MatchedComponent& c : result.components)
            keepFromDrift(c, dt, options);
    }
    result.matched = rotd100Of(result.components[0].accelerationG,
                               result.components[1].accelerationG, dt, periods, options.damping);
    measureMisfit(periods, target, result.matched, options.tolerance, result);
    if (result.status == MatchStatus::Matched && !result.outside.empty())
        result.status = MatchStatus::NotMatched;
    for (MatchedComponent& c : result.components)
        finishComponent(c, dt);
    return result;
}

std::string matchedFileName(std::string_view id, int component, RecordFormat format) {
    std::string name = safeFileStem(id);
    name += '-';
    // Makes a single digit, which fits component numbers 1 and 2. The id "A/1" with component 2 in
    // At2 format becomes "A_1-2-matched.AT2".
    name += static_cast<char>('0' + component);
    name += "-matched";
    name += recordFileExtension(format);
    return name;
}

std::string matchedSource(std::string_view source) {
    std::string text(source);
    text += ", spectrally matched (Al Atik and Abrahamson 2010)";
    return text;
}

namespace {

// One entry of the suite read and matched into `r`: a pair together, towards its RotD100, a
// single component alone. The refusal of its reading or of its matching, named by its line.
std::optional<SuiteRunError> matchSuiteEntry(const SuiteEntry& entry, const SuiteMatch& out,
                                             const MatchOptions& options,
                                             const std::atomic<bool>& stop, MatchResult& r) {
    std::vector<Record> records;
    if (std::optional<SuiteRunError> error = readSuiteEntry(entry, records))
        return error;
    // Two records are matched as a pair on the first one's dt, since matchPair takes one step for
    // both. Otherwise the first record alone is used.
    if (records.size() == 2)
        r = matchPair(records[0].accelerationG, records[1].accelerationG, records[0].dt,
                      out.periods, out.target, options, &stop);
    else
        r = matchComponent(records[0].accelerationG, records[0].dt, out.periods, out.target,
                           options, &stop);
    // A record that missed the tolerance or was cancelled is not an error here; its status stays
    // in `r` for the caller.
    if (r.status != MatchStatus::Refused)
        return std::nullopt;
    SuiteRunError error;
    error.suiteLine = entry.line;
    error.id = entry.id;
    error.message =
        "line " + formatInt(entry.line, 0) + " of the suite, record '" + entry.id + "': " + r.error;
    return error;
}

// The criterion of 16.2.3.3 on the mean of the matched spectra: its lowest ratio to the target
// over the period range, and the factor common to the suite that lifts it to the share wanted.
void judgeMatchedMean(SuiteMatch& out, std::size_t count) {
    out.fewerThanWanted = count < static_cast<std::size_t>(kSuiteSizeWanted);
    const std::size_t n = out.periods.size();
    out.mean.assign(n, 0.0);
    for (const MatchResult& r : out.records) {
        if (r.status == MatchStatus::Matched)
            ++out.matchedCount;
        // Records that did not reach the tolerance count in the mean too; only `matchedCount`
        // tells them apart.
        for (std::size_t k = 0; k < n; ++k)
            out.mean[k] += r.matched[k] / static_cast<double>(count);
    }
    out.minRatio = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < n; ++k) {
        const double ratio = out.mean[k] / out.target[k];
        if (ratio < out.minRatio) {
            out.minRatio = ratio;
            out.minRatioPeriod = out.periods[k];
        }
    }
    if (count == 0)
        out.minRatio = 0.0;
    // The factor only raises: a mean at or above the share leaves it as constructed. With the
    // lowest ratio at half the share, the factor is 2 and the margin comes out at 0, up to
    // rounding. The test for above 0 avoids a division by zero.
    if (out.minRatio > 0.0 && out.minRatio < kMatchedMeanShare)
        out.commonFactor = kMatchedMeanShare / out.minRatio;
    out.margin = out.minRatio * out.commonFactor - kMatchedMeanShare;
}

} // namespace

SuiteMatch matchSuite(const Suite& suite, const ScalingGrid& grid, const SuiteMatchOptions& options,
                      const Progress& progress) {
    SuiteMatch out;
    const std::size_t count = suite.entries.size();
    // `last` is inclusive, hence the + 1 in the copies below: first 2 and last 5 give four
    // periods.
    if (grid.periods.empty() || grid.last < grid.first || grid.last >= grid.periods.size()) {
        out.status = SuiteRunStatus::Refused;
        out.error = SuiteRunError{};
        out.error->message = "no period range to match over";
        return out;
    }
    out.periods.assign(grid.periods.begin() + static_cast<std::ptrdiff_t>(grid.first),
                       grid.periods.begin() + static_cast<std::ptrdiff_t>(grid.last) + 1);
    out.target.assign(grid.target.begin() + static_cast<std::ptrdiff_t>(grid.first),
                      grid.target.begin() + static_cast<std::ptrdiff_t>(grid.last) + 1);
    // Sized before the threads start. Each worker writes only the slots of its own entry, which
    // needs no lock as long as these vectors are not resized meanwhile.
    out.records.resize(count);
    out.ids.resize(count);
    out.files.resize(count);
    std::vector<std::optional<SuiteRunError>> errors(count);

    // The workers take the entries in turn; the first refusal or a cancel stops them all.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex reporting;
    int done = 0;
    const auto worker = [&] {
        for (;;) {
            if (stop.load())
                return;
            // The atomic increment hands each index to one worker; indices past the end just end
            // the loop.
            const std::size_t i = next.fetch_add(1);
            if (i >= count)
                return;
            const SuiteEntry& entry = suite.entries[i];
            out.ids[i] = entry.id;
            out.files[i] = entry.files;
            // `stop` goes into the matching as well, so once it is set, other workers leave their
            // iteration loops at the next check instead of running to the limit.
            if ((errors[i] = matchSuiteEntry(entry, out, options.match, stop, out.records[i]))) {
                stop.store(true);
                return;
            }
            // One lock for the count and the callback: reports come one at a time with `done`
            // rising, though from whichever worker finished. The callback should therefore be
            // quick, as other workers wait on it.
            std::lock_guard lock(reporting);
            ++done;
            // No report is made once a stop is seen. A false return cancels the run, even on the
            // last entry.
            if (progress.report && !stop.load() && !progress.report(done, static_cast<int>(count)))
                stop.store(true);
        }
    };
    const unsigned workers = suiteWorkerCount(options.threads, count);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four workers mean three new threads.
    for (unsigned w = 1; w < workers; ++w)
        pool.emplace_back(worker);
    worker();
    // The results and errors below may be read only after every worker has ended.
    for (std::thread& thread : pool)
        thread.join();

    // Errors are looked at before `stop`, because a refusal sets that flag too and would otherwise
    // be reported as a cancel. Of several refusals, the one earliest in the suite is given.
    for (std::optional<SuiteRunError>& error : errors)
        if (error) {
            out.status = SuiteRunStatus::Refused;
            out.error = std::move(error);
            out.records.clear();
            return out;
        }
    if (stop.load()) {
        out.status = SuiteRunStatus::Cancelled;
        out.records.clear();
        return out;
    }
    judgeMatchedMean(out, count);
    return out;
}

SuiteWriteResult writeMatchedRecords(const Suite& suite, const SuiteMatch& match,
                                     const std::filesystem::path& folder, RecordFormat format) {
    SuiteWriteResult result;
    // Records and entries are paired by index below, so their counts have to agree.
    if (match.status != SuiteRunStatus::Done || match.records.size() != suite.entries.size()) {
        result.status = match.status == SuiteRunStatus::Cancelled ? SuiteRunStatus::Cancelled
                                                                  : SuiteRunStatus::Refused;
        result.error = SuiteRunError{};
        result.error->message = "the suite was not matched";
        return result;
    }
    for (std::size_t i = 0; i < suite.entries.size(); ++i) {
        const SuiteEntry& entry = suite.entries[i];
        const MatchResult& r = match.records[i];
        for (std::size_t c = 0; c < r.components.size(); ++c) {
            Record record;
            record.id = entry.id;
            record.source = c < entry.files.size() ? entry.files[c] : std::string{};
            record.dt = r.dt;
            // The samples go in without the common factor; recordFileText multiplies by
            // header.factor, and applying it here as well would count it twice.
            record.accelerationG = r.components[c].accelerationG;
            RecordHeader header;
            header.id = entry.id;
            header.component = static_cast<int>(c) + 1;
            header.source = matchedSource(record.source);
            header.factor = match.commonFactor;
            const std::filesystem::path path =
                folder / matchedFileName(entry.id, header.component, format);
            const std::string text = recordFileText(record, header, format);
            std::string written;
            // The first failure ends the writing, with `written` as its message. Files already
            // written stay on disk and remain listed in the result.
            if (writeOutputFile(path, text, written) != WriteStatus::Written) {
                result.status = SuiteRunStatus::Refused;
                result.error = SuiteRunError{};
                result.error->suiteLine = entry.line;
                result.error->id = entry.id;
                result.error->message = written;
                return result;
            }
            result.written.push_back(path);
        }
    }
    return result;
}

} // namespace kev
