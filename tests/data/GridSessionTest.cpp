#include "data/GridSession.h"

#include "TestGrid.h"
#include "data/DataFiles.h"
#include "data/Format.h"
#include "data/GridCatalog.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The TL file of the full grid with every TL 1 s longer: another grid that passes every rule.
std::string longerTlText() {
    std::string text = "LON,LAT,TL\n";
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat)
            text += formatFixed(lon / 10.0, 0, 1) + "," + formatFixed(lat / 10.0, 0, 1) + "," +
                    formatShortest(test::fullGridNode(lon, lat).TL + 1) + "\n";
    return text;
}

// The digest of the full grid, its TLs `longer` s longer, from its values set node by node.
std::string fullGridDigest(int longer) {
    HazardGrid grid;
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon)
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            SiteHazard h = test::fullGridNode(lon, lat);
            h.TL += longer;
            test::setNode(grid, lon, lat, h);
        }
    return digestHex(gridDigest(grid));
}

// The source of the installed grid "official" (the full grid), and a user's data folder with it
// installed as the grid in use; each start copies the user's folder to change it.
struct InstalledTemplate {
    InstalledTemplate() {
        const auto [pga, tl] = test::fullGridTexts();
        test::writeFile(source / kPgaFileName, pga);
        test::writeFile(source / kTlFileName, tl);
        result = installGrid(source.path(), "official", user.path(), "2026-01-31T12:00:00Z");
    }
    TempDir source;
    TempDir user;
    CatalogResult result;
};

const InstalledTemplate& installed() {
    static const InstalledTemplate made;
    return made;
}

// A start: a data folder with the small grid of the default site as its shipped grid (whose
// proof is measured from its files), and a user's data folder with "official" installed.
struct Start {
    Start() {
        test::writeDefaultSiteGridFiles(data.path());
        std::string error;
        EXPECT_TRUE(measureGridProof(data.path(), shippedProof, error)) << error;
        fs::copy(installed().user.path(), user.path(), fs::copy_options::recursive);
    }
    GridSessionRequest request(std::optional<std::string> grid, bool dataFolderGiven) const {
        GridSessionRequest r;
        r.search.userDataDir = user.path();
        r.search.cacheDir = cache.path();
        r.data.dataDir = data.path();
        r.shippedProof = shippedProof;
        r.grid = std::move(grid);
        r.dataFolderGiven = dataFolderGiven;
        return r;
    }
    fs::path official() const { return user / "grids" / "official"; }
    TempDir data;
    TempDir user;
    TempDir cache;
    GridProof shippedProof;
};

// "@data", "@user" and "@source" in `text`, by the folders of `start`.
std::string placed(std::string text, const Start& start) {
    for (const auto& [mark, dir] : {std::pair{std::string("@data"), start.data.path()},
                                    std::pair{std::string("@user"), start.user.path()},
                                    std::pair{std::string("@source"), installed().source.path()}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), dir.string());
    return text;
}

// Every outcome a start can have, from the folders it is given, with the values that explain it.
TEST(GridSession, EachOutcomeWithWhatExplainsIt) {
    ASSERT_EQ(installed().result.status, CatalogStatus::Done) << installed().result.message;
    const fs::path installedPga = installed().user / "grids" / "official" / kPgaFileName;
    std::string pga = test::readFile(installedPga);
    // Node 1068, -62 of the full grid with its Ss raised: the grid's rules still hold.
    const SiteHazard node = test::fullGridNode(1068, -62);
    const std::string lineStart = "106.8,-6.2," + formatShortest(node.PGA) + ",";
    const std::size_t at = pga.find("\n" + lineStart);
    ASSERT_NE(at, std::string::npos);
    const std::size_t ss = at + 1 + lineStart.size();
    pga.replace(ss, pga.find(',', ss) - ss, formatShortest(node.Ss + 0.01));

    struct Case {
        const char* what;
        std::function<void(Start&)> make;
        std::optional<std::string> grid; // --grid
        bool dataFolderGiven;
        GridOutcome outcome;
        int exitCode;
        std::string name;              // of the grid chosen
        std::vector<std::string> said; // in the message, detail, advice and cache note
        bool advised;                  // with what to do about an installed grid
        double ss;                     // Loaded: Ss at 106.8 E, 6.2 S
    };
    const auto nothing = [](Start&) {};
    const auto setting = [](const char* name) {
        return [name](Start& s) { test::writeFile(s.user / kGridInUseFileName, name); };
    };
    const double shippedSs = 0.9;
    const std::vector<Case> cases = {
        {"the setting's grid",
         nothing,
         std::nullopt,
         false,
         GridOutcome::Loaded,
         0,
         "official",
         {},
         false,
         node.Ss},
        {"--grid shipped over the setting",
         nothing,
         "shipped",
         false,
         GridOutcome::Loaded,
         0,
         kShippedGridName,
         {},
         false,
         shippedSs},
        {"a data folder given brings its own grid",
         nothing,
         std::nullopt,
         true,
         GridOutcome::Loaded,
         0,
         kShippedGridName,
         {},
         false,
         shippedSs},
        {"--grid NAME with a data folder given",
         nothing,
         "official",
         true,
         GridOutcome::Loaded,
         0,
         "official",
         {},
         false,
         node.Ss},
        {"no setting: the shipped grid",
         [](Start& s) { fs::remove(s.user / kGridInUseFileName); },
         std::nullopt,
         false,
         GridOutcome::Loaded,
         0,
         kShippedGridName,
         {},
         false,
         shippedSs},
        {"a damaged cache is made again",
         [](Start& s) { test::writeFile(s.official() / kBinaryGridFileName, "not a cache"); },
         std::nullopt,
         false,
         GridOutcome::Loaded,
         0,
         "official",
         {"the grid's cache @user/grids/official/TABVAL.BIN ", "made again from the text files"},
         false,
         node.Ss},
        {"the setting is a FIFO",
         [](Start& s) {
             fs::remove(s.user / kGridInUseFileName);
             ASSERT_EQ(::mkfifo((s.user / kGridInUseFileName).c_str(), 0600), 0);
         },
         std::nullopt,
         false,
         GridOutcome::SettingUnreadable,
         2,
         "",
         {"the setting of the grid in use cannot be read: grid-in-use in @user",
          "not a regular file", "the shipped grid is in use"},
         false,
         0},
        {"--grid NAME not installed",
         nothing,
         "other",
         false,
         GridOutcome::NotInstalled,
         2,
         "other",
         {"no grid 'other' is installed (kevcalc --list-grids"},
         false,
         0},
        {"the setting names a grid removed",
         setting("gone"),
         std::nullopt,
         false,
         GridOutcome::NotInstalled,
         2,
         "gone",
         {"no grid 'gone' is installed", "--grid shipped uses the shipped one"},
         false,
         0},
        {"a manifest that cannot be used",
         [](Start& s) { test::writeFile(s.official() / kManifestFileName, "name=official\n"); },
         std::nullopt,
         false,
         GridOutcome::ManifestDamaged,
         1,
         "official",
         {"its manifest manifest.txt in @user/grids/official cannot be used (no digest)",
          "reinstall it with kevcalc --install-grid DIR --grid-name official, or remove it with "
          "kevcalc --remove-grid official"},
         false,
         0},
        {"an installed grid's value changed",
         [&](Start& s) {
             test::writeFile(s.official() / kPgaFileName, pga);
             fs::remove(s.official() / kBinaryGridFileName);
         },
         std::nullopt,
         false,
         GridOutcome::IntegrityFailure,
         1,
         "official",
         {"PGA-SS-S1.CSV and TL.CSV in @user/grids/official do not give the grid's digest",
          "reinstall it with kevcalc --install-grid @source --grid-name official"},
         true,
         0},
        {"an installed grid's file missing",
         [](Start& s) {
             fs::remove(s.official() / kTlFileName);
             fs::remove(s.official() / kBinaryGridFileName);
         },
         std::nullopt,
         false,
         GridOutcome::FileError,
         2,
         "official",
         {"TL.CSV in @user/grids/official", "--remove-grid official"},
         true,
         0},
        {"the shipped grid's sums do not match",
         [](Start& s) { s.shippedProof.sums->tlInteger += 1; },
         "shipped",
         false,
         GridOutcome::IntegrityFailure,
         1,
         kShippedGridName,
         {kInvalidDataFileMessage, "TL.CSV in @data"},
         false,
         0},
        {"the shipped grid's file missing",
         [](Start& s) { fs::remove(s.data / kPgaFileName); },
         "shipped",
         false,
         GridOutcome::FileError,
         2,
         kShippedGridName,
         {"PGA-SS-S1.CSV in @data"},
         false,
         0},
    };
    for (const Case& c : cases) {
        Start start;
        c.make(start);
        const GridSession grid = openGridSession(start.request(c.grid, c.dataFolderGiven));
        const std::string all =
            grid.message + "\n" + grid.detail + "\n" + grid.advice + "\n" + grid.cacheNote;
        EXPECT_EQ(grid.outcome, c.outcome) << c.what << ": " << all;
        EXPECT_EQ(gridExitCode(grid.outcome), c.exitCode) << c.what;
        EXPECT_EQ(grid.identity.name, c.name) << c.what;
        EXPECT_EQ(grid.choices, 1) << c.what;
        for (const std::string& said : c.said)
            EXPECT_NE(all.find(placed(said, start)), std::string::npos)
                << c.what << ": " << placed(said, start) << "\nnot in: " << all;
        EXPECT_EQ(!grid.advice.empty(), c.advised) << c.what << ": " << grid.advice;
        // Nothing is loaded, nor any cache read, when no grid could be chosen.
        const bool unchosen = c.outcome == GridOutcome::SettingUnreadable ||
                              c.outcome == GridOutcome::NotInstalled ||
                              c.outcome == GridOutcome::ManifestDamaged;
        EXPECT_EQ(grid.choiceFailed(), unchosen) << c.what;
        if (unchosen)
            EXPECT_EQ(grid.detail + grid.cacheNote + grid.cacheNotSaved, "") << c.what;
        if (c.outcome == GridOutcome::Loaded) {
            EXPECT_EQ(grid.grid.at(1068, -62, SlotSs), c.ss) << c.what;
            if (c.name == "official")
                EXPECT_EQ(grid.identity.digestHex, fullGridDigest(0)) << c.what;
            EXPECT_EQ(grid.demonstration(), grid.shipped() ? kDemonstrationGrid : false) << c.what;
        } else {
            EXPECT_FALSE(grid.demonstration()) << c.what;
        }
        // (The copy of an installed grid has files newer than its cache, which says so.)
        if (c.said.empty() && grid.shipped())
            EXPECT_EQ(grid.cacheNote, "") << c.what;
    }
}

// The cache of the shipped grid: written beside its files at the first start and read at the
// next; where no folder may keep it, in memory only, with a note; where a folder stands in its
// place, the grid still loads and says why no cache was written.
TEST(GridSession, TheCacheAndItsNotes) {
    Start start;
    GridSessionRequest request = start.request("shipped", false);
    const GridSession first = openGridSession(request);
    ASSERT_TRUE(first.loaded()) << first.message;
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(fs::is_regular_file(start.data / kBinaryGridFileName));
    const GridSession second = openGridSession(request);
    ASSERT_TRUE(second.loaded()) << second.message;
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.grid, first.grid);

    request.data.cache.inMemoryOnly = true;
    const GridSession memory = openGridSession(request);
    ASSERT_TRUE(memory.loaded()) << memory.message;
    EXPECT_NE(memory.cacheNote.find("the grid is kept in memory and read from " +
                                    start.data.path().string() + " at every start"),
              std::string::npos)
        << memory.cacheNote;

    request.data.cache = GridCachePlace{};
    fs::remove(start.data / kBinaryGridFileName);
    fs::create_directory(start.data / kBinaryGridFileName);
    const GridSession folder = openGridSession(request);
    ASSERT_TRUE(folder.loaded()) << folder.message;
    EXPECT_EQ(folder.grid.at(1068, -62, SlotTL), 8.0);
    EXPECT_NE(folder.cacheNotSaved.find("TABVAL.BIN: not a regular file of this user"),
              std::string::npos)
        << folder.cacheNotSaved;
}

// RENAME_EXCHANGE of two folders, as an install puts a replacement in place.
bool exchange(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Starts while the grid in use is replaced again and again as installs replace it (a new folder
// each time, its manifest stamped with its own time, put in place by one exchange, the old one
// removed): every start loads the grid before or the grid after, whole and as its identity names
// it, and a failure stands only after the grid was replaced at every choice.
TEST(GridSession, AGridReplacedWhileItIsReadIsChosenAgain) {
    Start start;
    // The two grids: "official" as installed, and with every TL 1 s longer.
    TempDir longer;
    test::writeFile(longer / kPgaFileName, test::fullGridTexts().first);
    test::writeFile(longer / kTlFileName, longerTlText());
    GridManifest manifest;
    std::string error;
    ASSERT_TRUE(
        parseManifest(test::readFile(start.official() / kManifestFileName), manifest, error))
        << error;
    const std::array<fs::path, 2> sources{installed().source.path(), longer.path()};
    const std::array<std::string, 2> digests{fullGridDigest(0), fullGridDigest(1)};
    const double tl = test::fullGridNode(1068, -62).TL;

    std::atomic<bool> stop = false;
    std::atomic<int> replacements = 0;
    std::thread replacer([&] {
        for (int n = 1; !stop; ++n) {
            const fs::path next = start.user / "grids" / (".next-" + std::to_string(n));
            fs::create_directory(next);
            for (const char* file : {kPgaFileName, kTlFileName})
                fs::copy_file(sources[n % 2] / file, next / file);
            GridManifest stamped = manifest;
            stamped.digest = *digestFromHex(digests[n % 2]);
            stamped.installed = "2026-02-01T12:00:" + std::to_string(n);
            test::writeFile(next / kManifestFileName, manifestText(stamped));
            if (exchange(next, start.official()))
                ++replacements;
            fs::remove_all(next);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const GridSessionRequest request = start.request(std::nullopt, false);
    int starts = 0;
    int chosenAgain = 0;
    int failed = 0;
    std::vector<std::string> faults;
    // Three seconds, and longer (up to twenty) until a start has met a replacement: a slow build
    // (the sanitizers') makes few starts in three.
    const auto begun = std::chrono::steady_clock::now();
    const auto goOn = [&] {
        const auto spent = std::chrono::steady_clock::now() - begun;
        return spent < std::chrono::seconds(3) ||
               (chosenAgain == 0 && spent < std::chrono::seconds(20));
    };
    while (goOn()) {
        const GridSession grid = openGridSession(request);
        ++starts;
        if (grid.choices > 1 && grid.loaded())
            ++chosenAgain;
        if (!grid.loaded()) {
            ++failed;
            // A grid replaced at every choice may still fail; one chosen fewer times may not.
            if (grid.choices < kGridChoices)
                faults.push_back("start " + std::to_string(starts) + ": failed after " +
                                 std::to_string(grid.choices) + " choice(s): " + grid.message +
                                 " " + grid.detail);
            continue;
        }
        const double expected = grid.identity.digestHex == digests[0]   ? tl
                                : grid.identity.digestHex == digests[1] ? tl + 1
                                                                        : -1;
        if (grid.grid.at(1068, -62, SlotTL) != expected)
            faults.push_back("start " + std::to_string(starts) + ": a grid not as " +
                             grid.identity.digestHex + " names it");
    }
    stop = true;
    replacer.join();
    std::printf("[ figures  ] %d starts, %d replacements, %d chosen again, %d failed (a "
                "failure stands after %d choices), %zu faults\n",
                starts, replacements.load(), chosenAgain, failed, kGridChoices, faults.size());
    EXPECT_GE(kGridChoices, 2);
    EXPECT_GT(replacements.load(), 0);
    // The faults are the test; a start that met a replacement and chose again shows that the
    // race was run, which a slow build may not reach in its time.
    if (chosenAgain == 0)
        std::printf("[ note     ] no start met a replacement in this build's time\n");
    for (std::size_t i = 0; i < faults.size() && i < 5; ++i)
        ADD_FAILURE() << faults[i];
}

} // namespace
} // namespace kev
