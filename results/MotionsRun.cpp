/*
 * Reads a request's suite of records, scales it to a target curve, matches it where asked, and
 * turns the outcome into chart curves, table rows, text lines and CSV. Control runs from
 * runMotions through runMotionsOnSuite, which fills one MotionsRun; the output functions only read
 * that struct and switch on whether `match` is set. Scaling comes first, and matching follows only
 * when the scaling went through. Failures are kept as text in `failure`, so a caller checks ok()
 * before showing a result. The result, scaled and matched records are parallel lists, joined by
 * their index.
 */
#include "results/MotionsRun.h"

#include "data/CsvFields.h"
#include "data/DataFiles.h"
#include "data/Format.h"
#include "results/Words.h"
#include "seismic/SiteClass.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace kev {

namespace {

// The texts of a number as the suite's table and lines show it.
std::string fixed(double value, int decimals) {
    return formatFixed(value, 1, decimals);
}

// The value goes through valueAsShown at `decimals` places before the shortest formatting, since a
// ratio turned into percent can carry a binary tail: 0.07 * 100.0 is 7.000000000000001.
std::string shortest(double value, int decimals) {
    return formatShortest(valueAsShown(value, decimals));
}

} // namespace

// Counted from the suite as read, not from the results, so the count also stands for a run that
// failed after its suite was read; it is 0 when no suite was read.
int MotionsRun::pairs() const {
    return static_cast<int>(std::count_if(suite.entries.begin(), suite.entries.end(),
                                          [](const SuiteEntry& entry) { return entry.isPair(); }));
}

std::vector<MotionFactor> motionFactors(const MotionsRun& motions) {
    std::vector<MotionFactor> factors;
    const auto& records = motions.result.records;
    const auto& scaled = motions.result.scaling.records;
    // A matched suite's records are written times its common factor.
    for (std::size_t i = 0; i < records.size() && i < scaled.size(); ++i)
        factors.push_back(
            {records[i].id, motions.match ? motions.match->commonFactor : scaled[i].factor});
    return factors;
}

// The inverse of suiteOfRecordTexts: a suite turned into rows here is read back there through the
// same eight columns.
std::vector<MotionRecordTexts> suiteRecordTexts(const Suite& suite) {
    std::vector<MotionRecordTexts> rows;
    for (const SuiteEntry& entry : suite.entries) {
        MotionRecordTexts row;
        row.id = entry.id;
        // A single component has one source, so path(1) gives the empty text that stands for no
        // second file.
        const auto path = [&](std::size_t f) {
            return f < entry.sources.size() ? entry.sources[f].path.string() : std::string();
        };
        row.file1 = path(0);
        row.file2 = path(1);
        // A row has one format, one unit and one time step for both files, so they are taken from
        // the first source alone. An entry without sources keeps these texts empty.
        if (!entry.sources.empty()) {
            const RecordSource& first = entry.sources.front();
            row.format = recordFormatName(first.format);
            if (first.format != RecordFormat::At2)
                row.units = accelerationUnitName(first.unit);
            if (first.format == RecordFormat::SingleColumn)
                row.dt = formatShortest(first.dt);
        }
        row.scaleMin = formatShortest(entry.scaleMin);
        row.scaleMax = formatShortest(entry.scaleMax);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes the rows as the text of a suite file and hands it to the same reader, so that rows kept
// in a job meet the same checks and errors as a file's. The order of the fields must follow the
// header line. Each field goes through csvField because a comma within a path would otherwise
// shift the columns after it.
SuiteRead suiteOfRecordTexts(const std::vector<MotionRecordTexts>& records) {
    std::string text = "id,file1,file2,units,dt,format,scale_min,scale_max\n";
    for (const MotionRecordTexts& row : records)
        text += csvField(row.id) + ',' + csvField(row.file1) + ',' + csvField(row.file2) + ',' +
                csvField(row.units) + ',' + csvField(row.dt) + ',' + csvField(row.format) + ',' +
                csvField(row.scaleMin) + ',' + csvField(row.scaleMax) + '\n';
    // The folder is empty because the rows hold the paths as they were read: there is no suite
    // file whose folder relative paths could start from.
    return readSuiteCsv(text, std::filesystem::path());
}

// The suite's file has precedence: the rows are used only where `suite` is empty. With neither,
// the empty path goes on to readDataFile, and the error it gives becomes the run's failure.
MotionsRun runMotions(const MotionRequest& request, int Kelas, std::span<const SpectrumPoint> mcer,
                      const Progress& progress, int threads) {
    // A refused run still carries its request and class, so the caller can tell what failed; the
    // suite, grid and result stay at their defaults.
    const auto refused = [&](std::string failure) {
        MotionsRun motions;
        motions.request = request;
        motions.Kelas = Kelas;
        motions.failure = std::move(failure);
        return motions;
    };
    if (request.suite.empty() && !request.records.empty()) {
        SuiteRead suite = suiteOfRecordTexts(request.records);
        // There is no file name to put before the error here, so the text names the job's records
        // instead.
        if (!suite.ok())
            return refused("the job's records: " + suiteErrorText(*suite.error));
        return runMotionsOnSuite(request, std::move(suite.suite), Kelas, mcer, progress, threads);
    }
    const std::filesystem::path suitePath(request.suite);
    std::string text;
    std::string error;
    if (!readDataFile(suitePath, text, error))
        return refused(error);
    // Relative paths in the suite start from the suite file's folder, not from the working
    // directory: "runs/suite.csv" gives "runs", and a bare "suite.csv" gives an empty folder.
    SuiteRead suite = readSuiteCsv(text, suitePath.parent_path());
    if (!suite.ok())
        return refused(request.suite + ": " + suiteErrorText(*suite.error));
    return runMotionsOnSuite(request, std::move(suite.suite), Kelas, mcer, progress, threads);
}

// The steps build on each other: the grid sets the periods and the target, the scaling runs on the
// grid, and the matching runs on the same suite and grid. Each failure returns the run as far as
// it came, with `failure` or `cancelled` set.
MotionsRun runMotionsOnSuite(const MotionRequest& request, Suite suite, int Kelas,
                             std::span<const SpectrumPoint> mcer, const Progress& progress,
                             int threads) {
    MotionsRun motions;
    motions.request = request;
    motions.Kelas = Kelas;
    motions.suite = std::move(suite);
    // The extra periods join the grid here, so the spectra are also computed at them; the range
    // itself stays as the request gives it.
    ScalingGridRead grid = scalingGrid(mcer, PeriodRange{request.rangeLower, request.rangeUpper},
                                       request.extraPeriods);
    if (!grid.ok()) {
        motions.failure = grid.error;
        return motions;
    }
    motions.grid = std::move(grid.grid);
    motions.result =
        runSuite(motions.suite, motions.grid, SuiteRunOptions{request.damping, threads}, progress);
    // A cancelled run is marked by the flag alone and its `failure` stays empty, which is why ok()
    // tests both. An error gets the suite's name in front only where the suite came from a file.
    if (motions.result.status == SuiteRunStatus::Cancelled)
        motions.cancelled = true;
    else if (motions.result.error)
        motions.failure = (request.suite.empty() ? std::string() : request.suite + ": ") +
                          motions.result.error->message;
    // Leaving here keeps `match` empty and `kind` at Scaled, and the output functions take that as
    // a scaled suite.
    if (!request.match || !motions.ok())
        return motions;

    // The matching uses the same damping ratio as the scaling's spectra, so both are compared with
    // the target on the same terms. The tolerance is a ratio too, 0.1 for 10 %.
    SuiteMatchOptions options;
    options.match.tolerance = request.matchTolerance;
    options.match.maxIterations = request.matchIterations;
    options.match.damping = request.damping;
    options.threads = threads;
    // The matching starts from the suite's records and the grid; the factors of the scaling are
    // not passed to it.
    motions.match = matchSuite(motions.suite, motions.grid, options, progress);
    // `match` and `kind` are set before the status is looked at, so a cancelled or failed matching
    // leaves them set as well. A filled `match` is therefore no sign of success; ok() is.
    motions.kind = RecordCurveKind::Matched;
    if (motions.match->status == SuiteRunStatus::Cancelled)
        motions.cancelled = true;
    else if (motions.match->error)
        motions.failure = (request.suite.empty() ? std::string() : request.suite + ": ") +
                          motions.match->error->message;
    return motions;
}

// Example: a first-mode period of 3 s gives a range up to 6 s, so a Tmax of 4 s is raised and the
// curve is computed to 6 s; a Tmax of 10 s stays as it is. Without this the target would end
// before the range does.
ClassSpectrum motionTarget(const DesignValues& values, double TL, double Tmax,
                           const MotionRequest& request) {
    ClassSpectrum mcer;
    computeMcerSpectrum(values, TL, std::max(Tmax, motionLongestPeriod(request)), mcer);
    return mcer;
}

// Reads the record's file again, since a run keeps spectra and not the histories; the file must
// still be where the suite found it. On failure `dt` stays 0 and the three series stay empty.
MotionHistory motionHistory(const RecordSource& source, double factor) {
    MotionHistory history;
    const RecordRead read = readRecordFile(source);
    if (!read.ok()) {
        history.failure = source.path.string() + ": " + recordErrorText(*read.error);
        return history;
    }
    history.dt = read.record.dt;
    history.acceleration = read.record.accelerationG;
    // The factor is applied before groundHistory, so the velocity and displacement derived from
    // the acceleration are those of the scaled record and need no factor of their own.
    for (double& value : history.acceleration)
        value *= factor;
    GroundHistory ground = groundHistory(history.acceleration, history.dt);
    history.velocity = std::move(ground.velocity);
    history.displacement = std::move(ground.displacement);
    return history;
}

// sa[i] must belong to grid.periods[i]; the curve stops at the shorter of the two, and an empty
// `sa` gives an empty curve. An ordinate of 0.8 with a factor of 1.25 is drawn at 1.0.
std::vector<SpectrumPoint> motionCurve(const ScalingGrid& grid, std::span<const double> sa,
                                       double factor) {
    std::vector<SpectrumPoint> curve;
    const std::size_t n = std::min(grid.periods.size(), sa.size());
    curve.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        curve.push_back({grid.periods[i], sa[i] * factor});
    return curve;
}

namespace {

// A matched curve over the range as the chart shows it: times the suite's common factor.
std::vector<SpectrumPoint> matchedCurve(const SuiteMatch& match, std::span<const double> sa) {
    // These ordinates go with the matching's own periods, not with those of the grid, so
    // motionCurve cannot be used for them.
    std::vector<SpectrumPoint> curve;
    for (std::size_t k = 0; k < match.periods.size() && k < sa.size(); ++k)
        curve.push_back({match.periods[k], sa[k] * match.commonFactor});
    return curve;
}

// The periods a record was left outside the tolerance at, with their misfits: the first few,
// then how many more.
constexpr std::size_t kOutsideShown = 6;

// Eight periods outside give six entries and then ", ... (8)", the number being the size of the
// whole list. A record with none gives an empty text.
std::string outsideText(const MatchResult& record) {
    std::string text;
    for (std::size_t k = 0; k < record.outside.size() && k < kOutsideShown; ++k) {
        // A misfit is a ratio, shown in percent with its sign: 0.123 at 0.35 s reads "T = 0.35 s
        // +12.3 %". Only the plus is added by hand, as a negative number brings its own minus.
        const PeriodMisfit& m = record.outside[k];
        text += (k == 0 ? "" : ", ") + std::string("T = ") + shortest(m.period, 4) + " s " +
                (m.misfit >= 0.0 ? "+" : "") + fixed(m.misfit * 100.0, 1) + " %";
    }
    if (record.outside.size() > kOutsideShown)
        text += ", ... (" + formatInt(static_cast<long long>(record.outside.size()), 0) + ")";
    return text;
}

// The lines of a matched suite: the method, each record's outcome, its duration changed and its
// baseline corrected, the criterion of 16.2.3.3 with its factor and margin.
void addMatchingLines(const MotionsRun& motions, Language language, bool brief,
                      std::vector<std::string>& lines) {
    // The caller must have checked that `match` is set: it is dereferenced below without a test.
    const MatchingWords& words = matchingWords(language);
    const SuiteMatch& match = *motions.match;
    const MotionRequest& request = motions.request;
    if (!brief)
        lines.push_back(fillWords(words.method, {shortest(request.matchTolerance * 100.0, 2),
                                                 formatInt(request.matchIterations, 0)}));
    lines.push_back(fillWords(words.reference, {std::string(kMatchingReference)}));
    if (brief)
        lines.push_back(fillWords(words.matchedCount,
                                  {formatInt(match.matchedCount, 0),
                                   formatInt(static_cast<long long>(match.records.size()), 0)}));
    for (std::size_t i = 0; i < match.records.size() && i < match.ids.size(); ++i) {
        const MatchResult& record = match.records[i];
        const std::string& id = match.ids[i];
        // A record that was not matched gets its line even when `brief` is set; the line for a
        // matched one is left out then, as the count above covers it.
        if (record.status != MatchStatus::Matched)
            lines.push_back(fillWords(words.notMatched,
                                      {id, formatInt(record.iterations, 0), outsideText(record)}));
        else if (!brief)
            lines.push_back(fillWords(words.matchedIn, {id, formatInt(record.iterations, 0),
                                                        (record.maxMisfit >= 0.0 ? "+" : "") +
                                                            fixed(record.maxMisfit * 100.0, 1)}));
        // The components whose input drifted, on one line.
        std::string drifted;
        // A pair gets one line for both components: with 0.01 and 0.03 removed, it names "1, 2"
        // and gives 0.03, the larger. The order shown is that of the last component corrected.
        double removed = 0.0;
        int order = 0;
        for (std::size_t c = 0; c < record.components.size(); ++c)
            if (const BaselineCorrection& b = record.components[c].inputBaseline; b.applied) {
                drifted +=
                    (drifted.empty() ? "" : ", ") + formatInt(static_cast<long long>(c) + 1, 0);
                removed = std::max(removed, b.largestRemoved);
                order = b.order;
            }
        if (!drifted.empty() && !brief)
            lines.push_back(fillWords(words.baseline,
                                      {id, drifted, formatInt(order, 0), shortest(removed, 6)}));
        // Changed durations are listed per component, numbered from 1, and also when `brief` is
        // set.
        for (std::size_t c = 0; c < record.components.size(); ++c) {
            const MatchedComponent& component = record.components[c];
            if (component.durationChanged)
                lines.push_back(
                    fillWords(words.duration, {id, formatInt(static_cast<long long>(c) + 1, 0),
                                               (component.durationChange >= 0.0 ? "+" : "") +
                                                   fixed(component.durationChange * 100.0, 1)}));
        }
    }
    lines.push_back(
        fillWords(words.minRatio, {fixed(match.minRatio, 3), shortest(match.minRatioPeriod, 4)}));
    if (match.commonFactor != 1.0)
        lines.push_back(fillWords(words.liftedBy, {fixed(match.commonFactor, 4)}) + " (" +
                        std::string(kMatchingClause) + ")");
    lines.push_back(fillWords(words.margin, {fixed(match.margin, 3)}) + " (" +
                    std::string(kMatchingClause) + ")");
}

} // namespace

// The curves are filled first and the chart is set from them last, because the chart is drawn from
// the vectors in `curves`: these must neither change nor go away while it is in use.
void fillMotionsChart(const MotionsRun& motions, ReportLanguage language,
                      MotionsChartCurves& curves) {
    const ScalingGrid& grid = motions.grid;
    curves.target = motionCurve(grid, grid.target);
    // The caller may pass the same `curves` again, so the records of the earlier fill are dropped
    // rather than added to.
    curves.records.clear();
    const auto& records = motions.result.records;
    const auto& scaled = motions.result.scaling.records;
    if (motions.match) {
        // The matched records over the range, times the suite's common factor.
        for (const MatchResult& record : motions.match->records)
            curves.records.push_back(matchedCurve(*motions.match, record.matched));
        // The matching's mean is kept without the common factor, so it is multiplied here just as
        // the records are.
        curves.mean = matchedCurve(*motions.match, motions.match->mean);
    } else {
        for (std::size_t i = 0; i < records.size() && i < scaled.size(); ++i)
            curves.records.push_back(
                motionCurve(grid, records[i].scalingSpectrum(), scaled[i].factor));
        // The scaling's mean is drawn as it stands, with the default factor of 1.0, while the
        // records' spectra above are unscaled and need their factors.
        curves.mean = motionCurve(grid, motions.result.scaling.mean);
    }
    MotionsChart& chart = curves.chart;
    chart = MotionsChart{};
    chart.target = curves.target;
    chart.rangeLow = grid.range.lower;
    chart.rangeHigh = grid.range.upper;
    for (const std::vector<SpectrumPoint>& record : curves.records)
        chart.records.emplace_back(record);
    chart.recordKind = motions.kind;
    chart.mean = curves.mean;
    // The line the mean is compared with depends on the method, as scaled and matched suites have
    // different shares of the target to reach.
    chart.targetFraction = motions.match ? kMatchedMeanShare : kMeanShareOfTarget;
    chart.language = language;
}

// The rows follow the scaling's results for a matched suite too; only the PGA and the factor are
// then replaced by the matching's.
std::vector<MotionTableRow> motionTableRows(const MotionsRun& motions) {
    std::vector<MotionTableRow> rows;
    const auto& records = motions.result.records;
    const auto& scaled = motions.result.scaling.records;
    for (std::size_t i = 0; i < records.size() && i < scaled.size(); ++i) {
        const RecordResult& record = records[i];
        std::string files;
        for (const std::string& file : record.files)
            files += (files.empty() ? "" : " + ") + file;
        double pga = scaled[i].scaledPga;
        double factor = scaled[i].factor;
        if (motions.match && i < motions.match->records.size()) {
            // The matched record's peak, times the suite's common factor.
            pga = 0.0;
            // The larger peak of the components counts: 0.25 g and 0.31 g with a common factor of
            // 1.1 give 0.341 g.
            for (const MatchedComponent& c : motions.match->records[i].components)
                pga = std::max(pga, c.after.pga);
            factor = motions.match->commonFactor;
            pga *= factor;
        }
        // The duration is the time step times the number of samples: 4000 samples at 0.005 s give
        // 20.00 s.
        rows.push_back({record.id, files, formatShortest(record.dt),
                        fixed(record.dt * static_cast<double>(record.npts), 2), fixed(pga, 4),
                        fixed(factor, 4)});
    }
    return rows;
}

// The target, range and damping lines are shared by both methods; then a matched suite takes its
// own branch and returns. `brief` acts only in that branch, so a scaled suite gives the same lines
// either way.
std::vector<std::string> motionSummaryLines(const MotionsRun& motions, Language language,
                                            bool brief) {
    const MotionWords& words = motionWords(language);
    const MotionRequest& request = motions.request;
    const SuiteScaling& scaling = motions.result.scaling;
    std::vector<std::string> lines;
    lines.push_back(fillWords(words.targetLine, {std::string(siteClass(motions.Kelas).code)}) +
                    " (" + std::string(kTargetClause) + ")");
    if (request.tmaxAsked)
        lines.push_back(
            fillWords(words.tmaxRaised, {formatShortest(*request.tmaxAsked),
                                         formatShortest(motionLongestPeriod(request))}));
    std::string range = fillWords(words.rangeLine, {shortest(motions.grid.range.lower, 4),
                                                    shortest(motions.grid.range.upper, 4)});
    // Added only when the range was derived from a period: T = 1.5 s gives 0.3 s to 3 s, and the
    // line then shows the period and both shares.
    if (request.period)
        range += ", " + fillWords(words.rangeOfPeriod, {formatShortest(*request.period),
                                                        formatShortest(kRangeLowerShare),
                                                        formatShortest(kRangeUpperShare)});
    lines.push_back(range + " (" + std::string(kPeriodRangeClause) + ")");
    lines.push_back(fillWords(words.damping, {shortest(request.damping * 100.0, 4)}));
    // The scale limits and own factors further down belong to amplitude scaling, so a matched
    // suite returns before them and lists the matching clause in place of the amplitude ones.
    if (motions.match) {
        addMatchingLines(motions, language, brief, lines);
        if (motions.match->fewerThanWanted)
            lines.push_back(
                fillWords(words.fewerPairs,
                          {formatInt(static_cast<long long>(motions.suite.entries.size()), 0),
                           formatInt(motions.pairs(), 0), formatInt(kSuiteSizeWanted, 0)}));
        lines.emplace_back(words.clauses);
        const std::array<std::pair<std::string_view, const char*>, 5> rules = {{
            {kAdoptingClause, words.ruleAdopted},
            {kTargetClause, words.ruleTarget},
            {kSuiteSizeClause, words.ruleSize},
            {kPeriodRangeClause, words.ruleRange},
            {kMatchingClause, matchingWords(language).ruleMatched},
        }};
        for (const auto& [clause, rule] : rules)
            lines.push_back("  " + std::string(clause) + ": " + rule);
        return lines;
    }
    const auto& records = motions.result.records;
    // The two tests are independent, so one record can give a line for the limit that held it and
    // another for aboveLimit.
    for (std::size_t i = 0; i < scaling.records.size() && i < records.size(); ++i) {
        const ScaledRecord& record = scaling.records[i];
        if (record.limit != FactorLimit::None)
            lines.push_back(
                fillWords(words.limitHeld, {records[i].id, record.limit == FactorLimit::Min
                                                               ? std::string("scale_min")
                                                               : std::string("scale_max")}));
        if (record.aboveLimit)
            lines.push_back(fillWords(words.aboveLimit, {records[i].id}));
    }
    // Compared exactly: a factor of 1.0 leaves the records as they are and needs no line, and any
    // other value is reported.
    if (scaling.commonFactor != 1.0)
        lines.push_back(fillWords(words.liftedBy, {fixed(scaling.commonFactor, 4)}) + " (" +
                        std::string(kAmplitudeClause) + ")");
    lines.push_back(fillWords(words.minRatio,
                              {fixed(scaling.minRatio, 3), shortest(scaling.minRatioPeriod, 4)}));
    if (scaling.fewerThanWanted)
        lines.push_back(fillWords(
            words.fewerPairs, {formatInt(static_cast<long long>(motions.suite.entries.size()), 0),
                               formatInt(motions.pairs(), 0), formatInt(kSuiteSizeWanted, 0)}));
    lines.emplace_back(words.clauses);
    // An array of pairs keeps the order in which the rules are printed and lets the amplitude
    // clause appear twice, once for each of its two rules.
    const std::array<std::pair<std::string_view, const char*>, 6> rules = {{
        {kAdoptingClause, words.ruleAdopted},
        {kTargetClause, words.ruleTarget},
        {kSuiteSizeClause, words.ruleSize},
        {kPeriodRangeClause, words.ruleRange},
        {kAmplitudeClause, words.ruleFactor},
        {kAmplitudeClause, words.ruleMean},
    }};
    for (const auto& [clause, rule] : rules)
        lines.push_back("  " + std::string(clause) + ": " + rule);
    return lines;
}

namespace {

// The summary of a matched suite: a row per record with its files, the names its matched
// components are written under, whether it was matched, in how many iterations and to which
// largest misfit, the suite's common factor, its PGA before and after (with the factor), the
// change of each component's D5-95, its time step and samples.
std::string matchedSummaryCsv(const MotionsRun& motions, RecordFormat format) {
    // The header's 16 names and the fields joined below must stay in the same order and number; a
    // column added to one needs its place in the other.
    std::string text = "id,file1,file2,matched1,matched2,matched,iterations,max_misfit,"
                       "max_misfit_period,factor,pga,matched_pga,d595_change1,d595_change2,dt,"
                       "npts\n";
    const SuiteMatch& match = *motions.match;
    const auto& records = motions.result.records;
    for (std::size_t i = 0; i < records.size() && i < match.records.size(); ++i) {
        const RecordResult& record = records[i];
        const MatchResult& matched = match.records[i];
        // A single component leaves the fields of its second file empty but keeps their commas, so
        // each row has the same number of columns.
        const auto file = [&](std::size_t k) {
            return k < record.files.size() ? csvField(record.files[k]) : std::string();
        };
        const auto written = [&](std::size_t k) {
            return k < record.files.size()
                       ? csvField(matchedFileName(record.id, static_cast<int>(k) + 1, format))
                       : std::string();
        };
        // The changes and the misfit are written as ratios, 0.05 for 5 %, unlike the summary
        // lines, which show them in percent.
        const auto change = [&](std::size_t k) {
            return k < matched.components.size()
                       ? formatShortest(matched.components[k].durationChange)
                       : std::string();
        };
        // The peak after matching is taken before the common factor, which is applied as the row
        // is written; `record.pga` in the column before it is the record's own.
        double pga = 0.0;
        for (const MatchedComponent& c : matched.components)
            pga = std::max(pga, c.after.pga);
        text += csvField(record.id) + ',' + file(0) + ',' + file(1) + ',' + written(0) + ',' +
                written(1) + ',' + (matched.status == MatchStatus::Matched ? "yes" : "no") + ',' +
                formatInt(matched.iterations, 0) + ',' + formatShortest(matched.maxMisfit) + ',' +
                formatShortest(matched.maxMisfitPeriod) + ',' + formatShortest(match.commonFactor) +
                ',' + formatShortest(record.pga) + ',' + formatShortest(pga * match.commonFactor) +
                ',' + change(0) + ',' + change(1) + ',' + formatShortest(record.dt) + ',' +
                formatInt(static_cast<long long>(record.npts), 0) + '\n';
    }
    return text;
}

} // namespace

// The columns depend on the method: 12 for a scaled suite, 16 for a matched one. A reader of the
// CSV should go by the header names and not by position.
std::string motionSummaryCsv(const MotionsRun& motions, RecordFormat format) {
    if (motions.match)
        return matchedSummaryCsv(motions, format);
    std::string text = "id,file1,file2,scaled1,scaled2,factor,own_factor,limit,pga,scaled_pga,dt,"
                       "npts\n";
    const auto& records = motions.result.records;
    const auto& scaled = motions.result.scaling.records;
    for (std::size_t i = 0; i < records.size() && i < scaled.size(); ++i) {
        const RecordResult& record = records[i];
        const ScaledRecord& factor = scaled[i];
        const auto file = [&](std::size_t k) {
            return k < record.files.size() ? csvField(record.files[k]) : std::string();
        };
        // The components are numbered from 1 in the file names. The names are built from the id
        // and the format alone, without looking at whether the files were written.
        const auto written = [&](std::size_t k) {
            return k < record.files.size()
                       ? csvField(recordFileName(record.id, static_cast<int>(k) + 1, format))
                       : std::string();
        };
        const char* limit = factor.limit == FactorLimit::Min   ? "scale_min"
                            : factor.limit == FactorLimit::Max ? "scale_max"
                                                               : "";
        text += csvField(record.id) + ',' + file(0) + ',' + file(1) + ',' + written(0) + ',' +
                written(1) + ',' + formatShortest(factor.factor) + ',' +
                formatShortest(factor.ownFactor) + ',' + limit + ',' + formatShortest(record.pga) +
                ',' + formatShortest(factor.scaledPga) + ',' + formatShortest(record.dt) + ',' +
                formatInt(static_cast<long long>(record.npts), 0) + '\n';
    }
    return text;
}

// Works in two passes: the widths are measured over the heading and all rows, and only then is
// each line padded to them.
std::vector<std::string> motionReportLines(const MotionsRun& motions, Language language) {
    const MotionWords& words = motionWords(language);
    std::vector<std::string> lines = {words.heading};
    const std::vector<MotionTableRow> rows = motionTableRows(motions);
    const MotionTableRow head{words.id,       words.files, words.timeStep,
                              words.duration, words.pga,   words.factor};
    std::array<std::size_t, 6> widths{};
    // Gives the row's fields in column order as pointers, so the measuring and the printing loops
    // share one order without copying texts. The row must outlive the array.
    const auto fields = [](const MotionTableRow& row) {
        return std::array<const std::string*, 6>{&row.id,       &row.files, &row.dt,
                                                 &row.duration, &row.pga,   &row.factor};
    };
    for (std::size_t k = 0; k < 6; ++k)
        widths[k] = fields(head)[k]->size();
    for (const MotionTableRow& row : rows)
        for (std::size_t k = 0; k < 6; ++k)
            widths[k] = std::max(widths[k], fields(row)[k]->size());
    const auto line = [&](const MotionTableRow& row) {
        std::string text;
        for (std::size_t k = 0; k < 6; ++k) {
            // The width is at least the size of each field in its column, heading included, so the
            // subtraction for the padding cannot go below zero.
            const std::string& field = *fields(row)[k];
            // Names to the left, numbers to the right.
            const std::string pad(widths[k] - field.size(), ' ');
            text += (k == 0 ? "" : "  ") + (k < 2 ? field + pad : pad + field);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    lines.push_back(line(head));
    for (const MotionTableRow& row : rows)
        lines.push_back(line(row));
    // `brief` keeps its default of false, so the report holds the full lines. The list is a
    // temporary of this loop, so its texts can be moved out.
    for (std::string& summary : motionSummaryLines(motions, language))
        lines.push_back(std::move(summary));
    return lines;
}

} // namespace kev
