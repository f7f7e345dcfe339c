// The built kevcalc installing, replacing and removing grids as a user's processes do: two installs
// of one name at once, installs and removals killed at random moments, a source that changes while
// it is installed, a full disk, and runs overlapping all of it. Every round ends with each listed
// grid verifying and the grid in use the old or the new one whole; every race runs for a few
// seconds and prints its figures.
#include "TestGrid.h"
#include "data/Format.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Clock = std::chrono::steady_clock;

// How long each race runs, and the fewest rounds it runs on a slow machine.
constexpr auto kRaceTime = std::chrono::seconds(3);
constexpr int kFewestRounds = 4;

// The node every run reads: 106.8 E, 6.2 S.
constexpr int kLon = 1068;
constexpr int kLat = -62;
const std::vector<std::string> kSite = {"--lon",   "106.8", "--lat",    "-6.2",
                                        "--class", "SD",    "--format", "json"};

// The grids of the races, by the variant of each file: the PGA file as test::fullGridTexts makes
// it (0) or with every Ss 0.25 g higher (1), the TL file as made (0) or with every TL 1 s longer
// (1). Each of the four pairs is a grid that passes every rule, with a digest of its own.
struct Variant {
    int pga = 0;
    int tl = 0;
};

SiteHazard variantNode(Variant v, int lon, int lat) {
    SiteHazard h = test::fullGridNode(lon, lat);
    h.Ss += 0.25 * v.pga;
    h.TL += v.tl;
    return h;
}

const std::string& pgaText(int variant) {
    static const std::array<std::string, 2> texts = [] {
        std::array<std::string, 2> made;
        for (int v = 0; v < 2; ++v) {
            made[v] = "LON,LAT,PGA,SS,S1,CRS,CR1\n";
            for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
                for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
                    const SiteHazard h = variantNode({v, 0}, lon, lat);
                    made[v] += formatFixed(lon / 10.0, 0, 1) + "," + formatFixed(lat / 10.0, 0, 1) +
                               "," + formatShortest(h.PGA) + "," + formatShortest(h.Ss) + "," +
                               formatShortest(h.S1) + "," + formatShortest(h.CRs) + "," +
                               formatShortest(h.CR1) + "\n";
                }
        }
        return made;
    }();
    return texts[variant];
}

const std::string& tlText(int variant) {
    static const std::array<std::string, 2> texts = [] {
        std::array<std::string, 2> made;
        for (int v = 0; v < 2; ++v) {
            made[v] = "LON,LAT,TL\n";
            for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
                for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat)
                    made[v] += formatFixed(lon / 10.0, 0, 1) + "," + formatFixed(lat / 10.0, 0, 1) +
                               "," + formatShortest(variantNode({0, v}, lon, lat).TL) + "\n";
        }
        return made;
    }();
    return texts[variant];
}

// The digest of a variant, from its values set node by node (not read from its files).
std::string variantDigest(Variant v) {
    HazardGrid grid;
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat)
            test::setNode(grid, lon, lat, variantNode(v, lon, lat));
    return digestHex(gridDigest(grid));
}

// The values a run may show, by the 16 hex digits of the grid's digest the JSON gives.
struct Whole {
    std::string name; // the grid's name in the run, empty: any installed name
    double PGA, Ss, S1, TL;
};
using Allowed = std::map<std::string, Whole>;

Allowed variantsAllowed() {
    Allowed allowed;
    for (const Variant v : {Variant{0, 0}, Variant{0, 1}, Variant{1, 0}, Variant{1, 1}}) {
        const SiteHazard h = variantNode(v, kLon, kLat);
        allowed[variantDigest(v).substr(0, 16)] = {"", h.PGA, h.Ss, h.S1, h.TL};
    }
    return allowed;
}

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a kevcalc process did.
struct Outcome {
    int code = -1;  // the exit code; -1 when a signal ended it
    int signal = 0; // that signal
    std::string out;
    std::string err;
    std::string said() const {
        return "exit " + std::to_string(code) +
               (signal ? " signal " + std::to_string(signal) : "") +
               ", stderr: " + err.substr(0, 600);
    }
};

// A user of their own: kevcalc processes with HOME in a scratch folder, whose data and cache
// folders are then there; each process's output goes to files of its own.
class User {
public:
    User() { fs::create_directories(io_); }

    const fs::path& home() const { return dir_.path(); }
    fs::path dataDir() const { return home() / ".local" / "share" / "kev2021"; }
    fs::path gridsDir() const { return dataDir() / "grids"; }

    struct Started {
        pid_t pid = -1;
        fs::path out;
        fs::path err;
    };

    // Starts kevcalc with `args`; `fileSizeLimit` (when not 0) makes every write beyond it fail
    // with EFBIG, as a full disk makes them fail with ENOSPC.
    Started start(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) const {
        Started started;
        const long long n = count_++;
        started.out = io_ / (std::to_string(n) + ".out");
        started.err = io_ / (std::to_string(n) + ".err");
        std::vector<std::string> words{KEV_KEVCALC};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment{"HOME=" + home().string(), "PATH=/usr/bin:/bin",
                                             "LC_ALL=C"};
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int outFd =
            ::open(started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int errFd =
            ::open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int inFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        started.pid = ::fork();
        if (started.pid == 0) {
            ::dup2(inFd, 0);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            if (fileSizeLimit != 0) {
                ::sigaction(SIGXFSZ, &ignore, nullptr);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(outFd);
        ::close(errFd);
        ::close(inFd);
        return started;
    }

    // Waits for the process (a minute at most: one that hangs is killed and said to have hung).
    Outcome finish(const Started& started) const {
        Outcome outcome;
        int status = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        for (;;) {
            const pid_t done = ::waitpid(started.pid, &status, WNOHANG);
            if (done == started.pid)
                break;
            if (done < 0 && errno != EINTR) {
                outcome.err = "waitpid failed";
                return outcome;
            }
            if (Clock::now() > deadline) {
                ::kill(started.pid, SIGKILL);
                ::waitpid(started.pid, &status, 0);
                outcome.err = "hung: killed after a minute";
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (WIFEXITED(status))
            outcome.code = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            outcome.signal = WTERMSIG(status);
        outcome.out = readText(started.out);
        outcome.err = readText(started.err);
        std::error_code ignored;
        fs::remove(started.out, ignored);
        fs::remove(started.err, ignored);
        return outcome;
    }

    Outcome run(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) const {
        return finish(start(args, fileSizeLimit));
    }

    // The folders an install or a removal keeps to itself while it works.
    std::vector<std::string> privateFolders() const {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(gridsDir(), error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (name != ".lock" && name.starts_with("."))
                names.push_back(name);
        }
        return names;
    }

private:
    TempDir dir_;
    fs::path io_ = dir_.path() / "io";
    mutable std::atomic<long long> count_{0};
};

// A folder with the two files of variant `v`.
void writeSource(const fs::path& dir, Variant v) {
    fs::create_directories(dir);
    test::writeFile(dir / kPgaFileName, pgaText(v.pga));
    test::writeFile(dir / kTlFileName, tlText(v.tl));
}

// Whether the JSON of a run shows one of the grids of `allowed` whole: "" when it does, else
// what is wrong.
std::string wholeGridFault(const Outcome& run, const Allowed& allowed) {
    if (run.code != 0)
        return "the run failed: " + run.said();
    const auto json = nlohmann::json::parse(run.out, nullptr, false);
    if (json.is_discarded() || !json.contains("grid") || !json.contains("hazard"))
        return "no JSON of a grid run: " + run.out.substr(0, 200);
    const std::string digest = json["grid"]["digest"];
    const std::string name = json["grid"]["name"];
    const auto found = allowed.find(digest);
    if (found == allowed.end())
        return "a grid of none of the digests allowed: " + name + " " + digest;
    const Whole& whole = found->second;
    if (!whole.name.empty() && whole.name != name)
        return "the grid " + name + " has the digest of " + whole.name;
    const auto& h = json["hazard"];
    const auto near = [](const nlohmann::json& value, double expected) {
        return value.is_number() && std::fabs(value.get<double>() - expected) < 1e-9;
    };
    if (!near(h["PGA"], whole.PGA) || !near(h["Ss"], whole.Ss) || !near(h["S1"], whole.S1) ||
        !near(h["TL"], whole.TL))
        return "values of another grid under the digest " + digest + ": " + h.dump();
    return "";
}

struct Listed {
    bool inUse = false;
    std::string name;
    std::string digest;
    std::string line;
};

std::vector<Listed> listOf(const std::string& text) {
    std::vector<Listed> listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Listed entry;
        entry.line = line;
        entry.inUse = line.starts_with("* ");
        std::istringstream words(line.substr(2));
        words >> entry.name >> entry.digest;
        listed.push_back(entry);
    }
    return listed;
}

// Every listed grid verifies, and the grid in use is one of `allowed` whole: "" when so, else
// what is wrong. `inUseDigest`, when given, receives the 16 hex digits of the grid in use.
std::string catalogFault(const User& user, const Allowed& allowed,
                         std::string* inUseDigest = nullptr) {
    const Outcome list = user.run({"--list-grids"});
    if (list.code != 0)
        return "--list-grids: " + list.said();
    std::string marked;
    for (const Listed& entry : listOf(list.out)) {
        if (entry.digest.size() != 64)
            return "--list-grids shows a grid without its digest: " + entry.line;
        if (entry.inUse)
            marked = entry.name;
        if (entry.name == kShippedGridName)
            continue;
        std::vector<std::string> args = kSite;
        args.insert(args.end(), {"--grid", entry.name});
        if (const std::string fault = wholeGridFault(user.run(args), allowed); !fault.empty())
            return "--grid " + entry.name + ": " + fault;
    }
    if (marked.empty())
        return "--list-grids marks no grid in use:\n" + list.out;
    const Outcome inUse = user.run(kSite);
    if (const std::string fault = wholeGridFault(inUse, allowed); !fault.empty())
        return "the grid in use: " + fault;
    const auto json = nlohmann::json::parse(inUse.out);
    if (json["grid"]["name"] != marked)
        return "the run used " + json["grid"]["name"].get<std::string>() + ", the list marks " +
               marked;
    if (inUseDigest)
        *inUseDigest = json["grid"]["digest"];
    return "";
}

// The shipped grid's values at the node, as a run with --grid shipped shows them.
void allowShipped(const User& user, Allowed& allowed) {
    std::vector<std::string> args = kSite;
    args.insert(args.end(), {"--grid", "shipped"});
    const Outcome run = user.run(args);
    ASSERT_EQ(run.code, 0) << run.said();
    const auto json = nlohmann::json::parse(run.out);
    const auto& h = json["hazard"];
    ASSERT_EQ(json["grid"]["digest"], std::string(kShippedGridDigest).substr(0, 16));
    allowed[json["grid"]["digest"]] = {kShippedGridName, h["PGA"], h["Ss"], h["S1"], h["TL"]};
}

// Collects a race's faults; the first few are shown.
class Faults {
public:
    void add(const std::string& fault) {
        std::lock_guard lock(mutex_);
        if (count_++ < 5)
            shown_ += "\n  " + fault;
    }
    int count() const { return count_; }
    std::string shown() const { return shown_; }

private:
    std::mutex mutex_;
    std::atomic<int> count_{0};
    std::string shown_;
};

void figures(const std::string& race, const std::string& numbers) {
    std::cout << "[figures] " << race << ": " << numbers << std::endl;
    ::testing::Test::RecordProperty("figures", numbers);
}

bool raceGoesOn(Clock::time_point start, int rounds) {
    return Clock::now() - start < kRaceTime || rounds < kFewestRounds;
}

// Two installs of one name at once: both go through, one after the other, and the grid in use is
// the one of either whole.
TEST(GridInstallRace, ConcurrentInstallsOfOneName) {
    User user;
    const TempDir sources;
    writeSource(sources / "a", {0, 0});
    writeSource(sources / "b", {1, 1});
    const Allowed allowed = variantsAllowed();
    Faults faults;
    int rounds = 0;
    for (const auto start = Clock::now(); raceGoesOn(start, rounds); ++rounds) {
        const auto a =
            user.start({"--install-grid", (sources / "a").string(), "--grid-name", "same"});
        const auto b =
            user.start({"--install-grid", (sources / "b").string(), "--grid-name", "same"});
        for (const Outcome& install : {user.finish(a), user.finish(b)})
            if (install.code != 0)
                faults.add("round " + std::to_string(rounds) + ": an install: " + install.said());
        if (const std::string fault = catalogFault(user, allowed); !fault.empty())
            faults.add("round " + std::to_string(rounds) + ": " + fault);
    }
    figures("concurrent installs of one name", std::to_string(rounds) + " rounds of 2 installs, " +
                                                   std::to_string(faults.count()) + " failures");
    EXPECT_EQ(faults.count(), 0) << faults.shown();
    EXPECT_EQ(user.privateFolders(), std::vector<std::string>{});
}

// Installs and removals killed at random moments: after each kill the grid is the old one or the
// new one, whole, or (a removal that went through) gone with the shipped grid in use; what a
// killed install left is cleaned up by the next one.
TEST(GridInstallRace, KilledInstallsAndRemovals) {
    User user;
    const TempDir sources;
    writeSource(sources / "a", {0, 0});
    writeSource(sources / "b", {1, 1});
    Allowed allowed = variantsAllowed();
    allowShipped(user, allowed);
    const auto install = [&](int round) {
        return std::vector<std::string>{
            "--install-grid", (sources / (round % 2 ? "b" : "a")).string(), "--grid-name", "same"};
    };
    // The kills fall anywhere in an install: from its start to half as long again as one takes.
    const auto timed = Clock::now();
    const Outcome first = user.run(install(0));
    ASSERT_EQ(first.code, 0) << first.said();
    const auto installTime =
        std::chrono::duration_cast<std::chrono::microseconds>((Clock::now() - timed) * 3 / 2);
    std::mt19937 random(20260131);
    Faults faults;
    int rounds = 0;
    int kills = 0;
    int completed = 0;
    int reinstalls = 0;
    for (const auto start = Clock::now(); raceGoesOn(start, rounds); ++rounds) {
        const bool removal = rounds % 4 == 3;
        const auto started = user.start(removal ? std::vector<std::string>{"--remove-grid", "same"}
                                                : install(rounds));
        const auto longest = removal ? std::chrono::microseconds(4000) : installTime;
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, longest.count())(random)));
        ::kill(started.pid, SIGKILL);
        const Outcome killed = user.finish(started);
        if (killed.signal == SIGKILL)
            ++kills;
        else if (killed.code == 0)
            ++completed;
        else
            faults.add("round " + std::to_string(rounds) +
                       ": not killed, and failed: " + killed.said());
        if (const std::string fault = catalogFault(user, allowed); !fault.empty())
            faults.add("round " + std::to_string(rounds) + (removal ? " (removal)" : "") + ": " +
                       fault);
        if (!fs::exists(user.gridsDir() / "same")) {
            ++reinstalls;
            if (const Outcome again = user.run(install(rounds)); again.code != 0)
                faults.add("reinstall: " + again.said());
        }
    }
    // The next install, not killed, cleans up what the killed ones left.
    const Outcome last = user.run(install(1));
    EXPECT_EQ(last.code, 0) << last.said();
    std::string inUse;
    EXPECT_EQ(catalogFault(user, allowed, &inUse), "");
    EXPECT_EQ(inUse, variantDigest({1, 1}).substr(0, 16));
    EXPECT_EQ(user.privateFolders(), std::vector<std::string>{});
    figures("installs and removals killed at random",
            std::to_string(rounds) + " rounds, " + std::to_string(kills) + " kills, " +
                std::to_string(completed) + " finished before the kill, " +
                std::to_string(reinstalls) + " grids removed and installed again, " +
                std::to_string(faults.count()) + " failures");
    EXPECT_GT(kills, 0);
    EXPECT_EQ(faults.count(), 0) << faults.shown();
}

// Writes `text` over the file in place, a piece at a time, as an editor or a copy that has not
// finished does.
void overwriteInPieces(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    constexpr std::size_t kPiece = 256 * 1024;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::size_t size = std::min(kPiece, text.size() - at);
        ASSERT_EQ(::write(fd, text.data() + at, size), static_cast<ssize_t>(size));
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ::close(fd);
}

// The source's files change while they are installed, again and again: an install either goes
// through with a grid that verifies, which is then the grid in use, or is refused (exit 2) and
// leaves the grid that was in use as it was.
TEST(GridInstallRace, SourceChangingDuringTheInstall) {
    User user;
    const TempDir sources;
    const fs::path source = sources / "changing";
    writeSource(source, {0, 0});
    const Allowed allowed = variantsAllowed();
    ASSERT_EQ(user.run({"--install-grid", source.string(), "--grid-name", "same"}).code, 0);
    std::string inUse;
    ASSERT_EQ(catalogFault(user, allowed, &inUse), "");

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::mt19937 random(7);
        for (int n = 0; !stop; ++n) {
            const int variant = (n / 2) % 2;
            if (n % 2 == 0)
                overwriteInPieces(source / kPgaFileName, pgaText(variant));
            else
                overwriteInPieces(source / kTlFileName, tlText(variant));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        }
    });
    Faults faults;
    int rounds = 0;
    int installed = 0;
    int refused = 0;
    for (const auto start = Clock::now(); raceGoesOn(start, rounds); ++rounds) {
        const Outcome install =
            user.run({"--install-grid", source.string(), "--grid-name", "same"});
        std::string now;
        const std::string fault = catalogFault(user, allowed, &now);
        if (!fault.empty())
            faults.add("round " + std::to_string(rounds) + ": " + fault);
        if (install.code == 0) {
            ++installed;
            const std::size_t at = install.out.find("digest ");
            if (at == std::string::npos || install.out.substr(at + 7, 16) != now)
                faults.add("round " + std::to_string(rounds) + ": installed " +
                           install.out.substr(0, 200) + " but the grid in use is " + now);
            inUse = now;
        } else if (install.code == 2) {
            ++refused;
            if (fault.empty() && now != inUse)
                faults.add("round " + std::to_string(rounds) +
                           ": a refused install changed the grid in use: " + install.said());
        } else {
            faults.add("round " + std::to_string(rounds) + ": " + install.said());
        }
    }
    stop = true;
    writer.join();
    figures("a source changing during the install",
            std::to_string(rounds) + " installs, " + std::to_string(installed) + " went through, " +
                std::to_string(refused) + " refused, " + std::to_string(faults.count()) +
                " failures");
    EXPECT_EQ(faults.count(), 0) << faults.shown();
    EXPECT_EQ(user.privateFolders(), std::vector<std::string>{});
}

// A disk that fills at any point of an install, as a file size limit makes it: the install fails
// with exit 3 (an output that could not be written) and leaves the grid in use and no folder of
// its own behind; with room for its largest file it goes through.
TEST(GridInstallRace, FullDisk) {
    User user;
    const TempDir sources;
    writeSource(sources / "a", {0, 0});
    writeSource(sources / "b", {1, 1});
    const Allowed allowed = variantsAllowed();
    ASSERT_EQ(user.run({"--install-grid", (sources / "a").string(), "--grid-name", "same"}).code,
              0);
    std::string inUse;
    ASSERT_EQ(catalogFault(user, allowed, &inUse), "");
    // The largest file an install writes is its largest copy or the grid's cache.
    const auto roomFor = [](Variant v) {
        return std::max<std::uint64_t>(
            {pgaText(v.pga).size(), tlText(v.tl).size(), kBinaryGridBytes});
    };
    std::mt19937 random(3);
    Faults faults;
    int rounds = 0;
    int full = 0;
    int installed = 0;
    for (const auto start = Clock::now(); raceGoesOn(start, rounds); ++rounds) {
        const char* from = rounds % 2 ? "b" : "a";
        const Variant variant = rounds % 2 ? Variant{1, 1} : Variant{0, 0};
        // Mostly a disk too small; now and then just room enough, or just too little.
        const std::uint64_t room = roomFor(variant);
        std::uint64_t limit =
            std::uniform_int_distribution<std::uint64_t>(1, room + room / 8)(random);
        if (rounds % 5 == 2)
            limit = room - 1;
        if (rounds % 5 == 3)
            limit = room;
        const Outcome install =
            user.run({"--install-grid", (sources / from).string(), "--grid-name", "same"}, limit);
        const int expected = limit >= room ? 0 : 3;
        (expected == 0 ? installed : full) += install.code == expected;
        if (install.code != expected)
            faults.add("limit " + std::to_string(limit) + ": expected exit " +
                       std::to_string(expected) + ", got " + install.said());
        std::string now;
        if (const std::string fault = catalogFault(user, allowed, &now); !fault.empty())
            faults.add("limit " + std::to_string(limit) + ": " + fault);
        else if (install.code == 0 && now != variantDigest(variant).substr(0, 16))
            faults.add("limit " + std::to_string(limit) + ": installed, not in use");
        else if (install.code != 0 && now != inUse)
            faults.add("limit " + std::to_string(limit) + ": a failed install changed the grid");
        inUse = now;
        if (!user.privateFolders().empty())
            faults.add("limit " + std::to_string(limit) + ": left " + user.privateFolders()[0]);
    }
    figures("a full disk during the install", std::to_string(rounds) + " installs, " +
                                                  std::to_string(full) + " failed with exit 3, " +
                                                  std::to_string(installed) + " went through, " +
                                                  std::to_string(faults.count()) + " failures");
    EXPECT_EQ(faults.count(), 0) << faults.shown();
    EXPECT_GT(full, 0);
    EXPECT_GT(installed, 0);
}

// Runs of the grid in use, and of --grid NAME, while the grid is installed, replaced and removed
// in a loop: every run of the grid in use goes through with a grid whole (the old, the new or the
// shipped one), a run of --grid NAME does too or finds no grid of that name, and every install and
// removal goes through.
TEST(GridInstallRace, RunsAndRemovalsOverlappingInstalls) {
    User user;
    const TempDir sources;
    writeSource(sources / "a", {0, 0});
    writeSource(sources / "b", {1, 1});
    Allowed allowed = variantsAllowed();
    allowShipped(user, allowed);
    ASSERT_EQ(user.run({"--install-grid", (sources / "a").string(), "--grid-name", "A"}).code, 0);

    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
    Faults runFaults;
    const auto runner = [&](bool named) {
        std::vector<std::string> args = kSite;
        if (named)
            args.insert(args.end(), {"--grid", "A"});
        while (!stop) {
            const Outcome run = user.run(args);
            ++runs;
            if (named && run.code == 2 &&
                run.err.find("no grid 'A' is installed") != std::string::npos)
                continue;
            if (const std::string fault = wholeGridFault(run, allowed); !fault.empty())
                runFaults.add(std::string(named ? "--grid A: " : "") + fault);
        }
    };
    std::vector<std::thread> runners;
    for (int i = 0; i < 4; ++i)
        runners.emplace_back(runner, i == 3);
    Faults adminFaults;
    int installs = 0;
    int removals = 0;
    int rounds = 0;
    for (const auto start = Clock::now(); raceGoesOn(start, rounds); ++rounds) {
        for (const char* from : {"b", "a"}) {
            ++installs;
            if (const Outcome install =
                    user.run({"--install-grid", (sources / from).string(), "--grid-name", "A"});
                install.code != 0)
                adminFaults.add("install: " + install.said());
        }
        if (rounds % 2 == 1) {
            ++removals;
            if (const Outcome removal = user.run({"--remove-grid", "A"}); removal.code != 0)
                adminFaults.add("removal: " + removal.said());
        }
    }
    stop = true;
    for (std::thread& thread : runners)
        thread.join();
    EXPECT_EQ(catalogFault(user, allowed), "");
    EXPECT_EQ(user.privateFolders(), std::vector<std::string>{});
    figures("runs and removals overlapping installs",
            std::to_string(runs) + " runs by 4 runners, " + std::to_string(runFaults.count()) +
                " failed; " + std::to_string(installs) + " installs and " +
                std::to_string(removals) + " removals, " + std::to_string(adminFaults.count()) +
                " failed");
    EXPECT_EQ(runFaults.count(), 0) << runFaults.shown();
    EXPECT_EQ(adminFaults.count(), 0) << adminFaults.shown();
}

// The catalog's answers, one row each: the command, what stood before it, and what it must give.
TEST(GridCatalogCommands, EachRowAsTheCatalogPromises) {
    const TempDir sources;
    writeSource(sources / "a", {0, 0});
    writeSource(sources / "b", {1, 1});
    // The shipped grid's files, beside the built program.
    const fs::path shipped = fs::path(KEV_KEVCALC).parent_path();
    // A grid of few digits: its files are smaller than its cache, the largest file of its install.
    std::string compactPga = "lon,lat,PGA,Ss,S1,CRs,CR1\n";
    std::string compactTl = "lon,lat,TL\n";
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            const std::string node =
                formatFixed(lon / 10.0, 0, 1) + "," + formatFixed(lat / 10.0, 0, 1);
            compactPga += node + ",0.1,0.5,0.2,1,1\n";
            compactTl += node + ",8\n";
        }
    ASSERT_LT(compactPga.size() + 100000, kBinaryGridBytes);
    fs::create_directories(sources / "c");
    test::writeFile(sources / "c" / kPgaFileName, compactPga);
    test::writeFile(sources / "c" / kTlFileName, compactTl);
    const std::string a = (sources / "a").string();
    const std::string b = (sources / "b").string();
    const auto install = [](const std::string& from, const std::string& name) {
        return std::vector<std::string>{"--install-grid", from, "--grid-name", name};
    };
    const std::string setting = "grid-in-use";
    const struct Row {
        const char* what;
        std::function<void(const User&)> before;
        std::vector<std::string> args;
        rlim_t fileSizeLimit;
        int code;
        std::vector<std::string> out; // lines (or their beginnings) standard output holds
        std::vector<std::string> err; // texts standard error holds
        std::function<std::string(const User&)> after; // "" when what stands after is right
    } rows[] = {
        {"a grid's name that begins with '-'",
         {},
         {"--install-grid", a, "--grid-name=-x"},
         0,
         2,
         {},
         {"not starting with '.' or '-'"},
         [](const User& user) {
             return fs::exists(user.gridsDir() / "-x") ? "installed as -x" : "";
         }},
        {"the shipped grid's digest under a manifest that says it is no demonstration",
         [&](const User& user) {
             ASSERT_EQ(user.run(install(shipped.string(), "copy")).code, 0);
             const fs::path manifest = user.gridsDir() / "copy" / "manifest.txt";
             std::string text = readText(manifest);
             const std::size_t at = text.find("demonstration=true");
             ASSERT_NE(at, std::string::npos) << text;
             text.replace(at, 18, "demonstration=false");
             test::writeFile(manifest, text);
         },
         kSite,
         0,
         0,
         {},
         {},
         [](const User& user) -> std::string {
             const Outcome run = user.run({"--lon", "106.8", "--lat", "-6.2"});
             if (run.out.find("DEMONSTRATION hazard grid copy") == std::string::npos)
                 return "no demonstration notice: " + run.out.substr(0, 300);
             const Outcome list = user.run({"--list-grids"});
             if (list.out.find("* copy") == std::string::npos ||
                 list.out.find("demonstration grid, installed") == std::string::npos)
                 return "listed as no demonstration grid: " + list.out;
             return "";
         }},
        {"a FIFO as the setting of the grid in use",
         [&](const User& user) {
             fs::create_directories(user.dataDir());
             ASSERT_EQ(::mkfifo((user.dataDir() / setting).c_str(), 0600), 0);
         },
         kSite,
         0,
         2,
         {},
         {"the setting of the grid in use cannot be read: grid-in-use in ", "not a regular file"},
         {}},
        {"a folder as the setting of the grid in use",
         [&](const User& user) { fs::create_directories(user.dataDir() / setting); },
         kSite,
         0,
         2,
         {},
         {"the setting of the grid in use cannot be read: grid-in-use in "},
         {}},
        {"a link to a device as the setting of the grid in use",
         [&](const User& user) {
             fs::create_directories(user.dataDir());
             fs::create_symlink("/dev/zero", user.dataDir() / setting);
         },
         kSite,
         0,
         2,
         {},
         {"the setting of the grid in use cannot be read: grid-in-use in ", "not a regular file"},
         {}},
        {"an install while the setting is a FIFO changes nothing",
         [&](const User& user) {
             fs::create_directories(user.dataDir());
             ASSERT_EQ(::mkfifo((user.dataDir() / setting).c_str(), 0600), 0);
         },
         install(a, "mine"),
         0,
         2,
         {},
         {"the setting of the grid in use cannot be read"},
         [&](const User& user) -> std::string {
             if (fs::exists(user.gridsDir() / "mine"))
                 return "installed";
             if (!fs::is_fifo(user.dataDir() / setting))
                 return "the setting was replaced";
             return "";
         }},
        {"--list-grids with a setting that cannot be read marks no grid",
         [&](const User& user) {
             ASSERT_EQ(user.run(install(a, "mine")).code, 0);
             fs::remove(user.dataDir() / setting);
             fs::create_directories(user.dataDir() / setting);
         },
         {"--list-grids"},
         0,
         2,
         {"  shipped ", "  mine "},
         {"the setting of the grid in use cannot be read"},
         {}},
        {"--list-grids with a damaged manifest of the grid in use",
         [&](const User& user) {
             ASSERT_EQ(user.run(install(a, "other")).code, 0);
             ASSERT_EQ(user.run(install(b, "broken")).code, 0);
             const fs::path manifest = user.gridsDir() / "broken" / "manifest.txt";
             std::string text = readText(manifest);
             const std::size_t at = text.find("digest=");
             text.erase(at, text.find('\n', at) + 1 - at);
             test::writeFile(manifest, text);
         },
         {"--list-grids"},
         0,
         0,
         {"  shipped ",
          "* " + padRight("broken", 16) +
              " damaged: its manifest cannot be used (no digest); reinstall it with kevcalc "
              "--install-grid DIR --grid-name broken, or remove it with kevcalc --remove-grid "
              "broken",
          "  " + padRight("other", 16) + " " + variantDigest({0, 0}) + "  installed "},
         {},
         {}},
        {"a full disk during a replacement",
         [&](const User& user) { ASSERT_EQ(user.run(install(a, "same")).code, 0); },
         install(b, "same"),
         1 << 20,
         3,
         {},
         {"File too large; nothing was installed"},
         [](const User& user) -> std::string {
             const Outcome run = user.run(kSite);
             return wholeGridFault(run, variantsAllowed()) +
                    (run.out.find(variantDigest({0, 0}).substr(0, 16)) == std::string::npos
                         ? "not the old grid"
                         : "");
         }},
        {"a full disk when the grid's cache is written",
         [&](const User& user) { ASSERT_EQ(user.run(install(a, "same")).code, 0); },
         install((sources / "c").string(), "same"),
         static_cast<rlim_t>(compactPga.size() + 50000),
         3,
         {},
         {"TABVAL.BIN: File too large; nothing was installed"},
         [](const User& user) -> std::string {
             const Outcome run = user.run(kSite);
             return wholeGridFault(run, variantsAllowed()) +
                    (run.out.find(variantDigest({0, 0}).substr(0, 16)) == std::string::npos
                         ? "not the old grid"
                         : "");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!kDemonstrationGrid && std::string(row.what).find("demonstration") != std::string::npos)
            continue; // the shipped grid is the national map: no notice to follow its digest
        User user;
        if (row.before)
            row.before(user);
        const Outcome outcome = user.run(row.args, row.fileSizeLimit);
        EXPECT_EQ(outcome.code, row.code) << outcome.said() << "\n" << outcome.out;
        for (const std::string& line : row.out) {
            bool found = false;
            for (const Listed& listed : listOf(outcome.out))
                found = found || listed.line.starts_with(line);
            EXPECT_TRUE(found) << "no line " << line << " in\n" << outcome.out;
        }
        for (const std::string& said : row.err)
            EXPECT_NE(outcome.err.find(said), std::string::npos) << outcome.err;
        if (row.after)
            EXPECT_EQ(row.after(user), "");
    }
}

} // namespace
} // namespace kev
