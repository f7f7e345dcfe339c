/*
 * Follows a grid from a user's text files into use: the check of the texts, the install into a
 * data folder, the choice of a grid for a start, the load and the removal. One good pair of texts
 * is shared by the tests, and the helpers make damaged copies of it by line number or field. The
 * first test hands such copies straight to readCheckedGrid; the others use a fixture whose source
 * folder holds the good pair for installGrid. Where a grid is loaded, chooseGrid comes first,
 * because loadHazardGrid takes the folder and the proof from that choice.
 */
#include "data/GridCatalog.h"

#include "TestGrid.h"
#include "data/GridCheck.h"
#include "data/GridLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Built on the first call and kept for the rest of the run. Callers get a reference to the one
// shared pair, so a test copies a text before it changes it.
const std::pair<std::string, std::string>& fullTexts() {
    static const auto texts = test::fullGridTexts();
    return texts;
}

// The text with line `number` (from 1) replaced by `line`, or removed when `line` is empty.
std::string withLine(const std::string& text, std::size_t number, const std::string& line) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    // One past the newline, so a removed line takes its newline along and leaves no empty line.
    // The line must exist and end in a newline: find gives npos otherwise, and npos + 1 is 0.
    const std::size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + (line.empty() ? "" : line + "\n") + text.substr(end);
}

// The line comes back without its newline; a caller that appends it to a text adds one, as the
// duplicate node case does.
std::string lineOf(const std::string& text, std::size_t number) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Every line with its fields `a` and `b` exchanged.
std::string withFieldsExchanged(const std::string& text, std::size_t a, std::size_t b) {
    // Fields count from 0. The header is exchanged like the rows, so a name stays above its own
    // values: exchanging 3 and 4 turns 94.0,-11.2,0.1,7,0.3,1,1 into 94.0,-11.2,0.1,0.3,7,1,1. The
    // text must end in a newline, or the step to the next line would wrap round to 0.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::vector<std::string> fields;
        for (std::size_t at = start;;) {
            const std::size_t comma = text.find(',', at);
            // The search for a comma does not stop at the newline, so on a line's last field it
            // finds one of the next line, or none at all on the last line. Both mean that the
            // field ends at the newline.
            if (comma == std::string::npos || comma > end) {
                fields.push_back(text.substr(at, end - at));
                break;
            }
            fields.push_back(text.substr(at, comma - at));
            at = comma + 1;
        }
        // Both indexes must lie within the line, since nothing here checks them against the number
        // of fields.
        std::swap(fields[a], fields[b]);
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += (i ? "," : "") + fields[i];
        out += '\n';
        start = end + 1;
    }
    return out;
}

// The line of the node (lon, lat) in tenths of a degree: the header is line 1.
std::size_t lineOfNode(int lon, int lat) {
    return 2 +
           static_cast<std::size_t>(HazardGrid::kLatCount) *
               static_cast<std::size_t>(lon - HazardGrid::kLonFirst) +
           static_cast<std::size_t>(lat - HazardGrid::kLatFirst);
}

// The grids a user brings, good and bad: each refused with the file, the line and the rule, or
// read by its columns' names whatever their order.
TEST(GridCheck, DamagedAndHostileGrids) {
    const auto& [pga, tl] = fullTexts();
    const std::size_t jakarta = lineOfNode(1068, -62);
    const struct {
        const char* what;
        std::string pga;
        std::string tl;
        GridCheck expected;
        const char* file;
        std::vector<std::string> said;
    } cases[] = {
        {"columns in another order, named in other cases",
         withFieldsExchanged(pga, 3, 4),
         withFieldsExchanged(tl, 0, 1),
         GridCheck::Passed,
         "",
         {}},
        {"a column not named",
         withLine(pga, 1, "lon,lat,PGA,Ss,S_1,CRs,CR1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 1:", "no column S1"}},
        {"a column named twice",
         withLine(pga, 1, "lon,lat,PGA,Ss,S1,CRs,CR1,ss"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 1:", "Ss is named twice"}},
        {"a missing node",
         withLine(pga, jakarta, ""),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"node 106.8, -6.2 is missing"}},
        {"a duplicate node",
         pga + lineOf(pga, jakarta) + "\n",
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 96683:", "106.8, -6.2 is given again (first on line 25788)"}},
        {"Ss out of range",
         withLine(pga, 10, "94.0,-11.2,0.1,7,0.3,1,1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 10:", "Ss 7 lies outside 0 to 4 g"}},
        {"CR1 out of range",
         withLine(pga, 10, "94.0,-11.2,0.1,1,0.3,1,0.2"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 10:", "CR1 0.2 lies outside 0.5 to 1.5"}},
        {"a negative PGA",
         withLine(pga, 10, "94.0,-11.2,-0.1,1,0.3,1,1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 10:", "PGA -0.1 lies outside 0 to 3 g"}},
        {"TL out of range",
         pga,
         withLine(tl, 7, "94.0,-11.5,25"),
         GridCheck::Refused,
         kTlFileName,
         {"line 7:", "TL 25 lies outside 1 to 20 s"}},
        {"not a number",
         withLine(pga, 5, "94.0,-11.7,0.1,nan,0.3,1,1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 5:", "Ss 'nan' is not a number"}},
        {"a node between nodes",
         withLine(pga, 5, "94.05,-11.7,0.1,1,0.3,1,1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 5:", "94.05, -11.7 are not on the 0.1-degree"}},
        {"a node outside the box",
         withLine(pga, 5, "93.9,-11.7,0.1,1,0.3,1,1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 5:", "93.9, -11.7 lies outside the grid"}},
        {"a short line",
         withLine(pga, 5, "94.0,-11.7,0.1"),
         tl,
         GridCheck::Refused,
         kPgaFileName,
         {"line 5:", "3 fields"}},
        {"an empty file", "", tl, GridCheck::Refused, kPgaFileName, {"line 1:", "empty"}},
    };
    for (const auto& c : cases) {
        // A new folder and grid for each case, so nothing a former case wrote or read can make
        // this one pass.
        TempDir dir;
        test::writeFile(dir / kPgaFileName, c.pga);
        test::writeFile(dir / kTlFileName, c.tl);
        HazardGrid grid;
        std::string error;
        const GridCheck check = readCheckedGrid(dir / kPgaFileName, dir / kTlFileName, grid, error);
        EXPECT_EQ(check, c.expected) << c.what << ": " << error;
        if (c.expected == GridCheck::Passed) {
            // The first file had Ss and S1 exchanged and the second its two coordinates, so a
            // reader that went by position would put S1 into the Ss slot here.
            const SiteHazard h = test::fullGridNode(1068, -62);
            EXPECT_EQ(grid.at(1068, -62, SlotSs), h.Ss) << c.what;
            EXPECT_EQ(grid.at(1068, -62, SlotS1), h.S1) << c.what;
            EXPECT_EQ(grid.at(1068, -62, SlotTL), h.TL) << c.what;
            continue;
        }
        // The folder is part of the message, because the two file names are the same in every
        // grid's folder.
        EXPECT_NE(error.find(std::string(c.file) + " in " + dir.path().string()), std::string::npos)
            << c.what << ": " << error;
        for (const std::string& said : c.said)
            EXPECT_NE(error.find(said), std::string::npos) << c.what << ": " << error;
    }

    // A FIFO, and a 200 GB sparse file, are refused before anything is read.
    TempDir dir;
    // The PGA file is good, so the refusals below can only come from the TL file.
    test::writeFile(dir / kPgaFileName, pga);
    // A plain open of a FIFO for reading waits until a writer comes, and none comes here: a check
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir / kTlFileName).c_str(), 0600), 0);
    HazardGrid grid;
    std::string error;
    EXPECT_EQ(readCheckedGrid(dir / kPgaFileName, dir / kTlFileName, grid, error),
              GridCheck::FileError);
    EXPECT_NE(error.find(std::string(kTlFileName) + " in " + dir.path().string() +
                         ": not a regular file"),
              std::string::npos)
        << error;
    // The FIFO has to go first, as the ofstream below would otherwise open it for writing and wait
    // for a reader.
    fs::remove(dir / kTlFileName);
    { std::ofstream sparse(dir / kTlFileName); }
    // The shift is done in uintmax_t because 200 * 2^30 = 214748364800 does not fit a 32-bit int.
    fs::resize_file(dir / kTlFileName, std::uintmax_t{200} << 30);
    EXPECT_EQ(readCheckedGrid(dir / kPgaFileName, dir / kTlFileName, grid, error),
              GridCheck::FileError);
    EXPECT_NE(error.find("larger than 64 MiB"), std::string::npos) << error;
}

// A user's data folder with a grid's files to install.
class InstalledGrid : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may damage the source files without spoiling
    // them for the next.
    void SetUp() override {
        test::writeFile(source / kPgaFileName, fullTexts().first);
        test::writeFile(source / kTlFileName, fullTexts().second);
    }
    // The time is a fixed text, which lets a test compare the manifest's `installed` with it
    // exactly.
    CatalogResult install(const std::string& name) {
        return installGrid(source.path(), name, user.path(), "2026-01-31T12:00:00Z");
    }
    TempDir source;
    TempDir user;
};

TEST_F(InstalledGrid, IsCopiedWithItsManifestAndBecomesTheGridInUse) {
    const CatalogResult result = install("official");
    ASSERT_EQ(result.status, CatalogStatus::Done) << result.message;
    // An installed grid lives in a folder of its own name under grids, beside the setting that
    // names the grid in use.
    const fs::path dir = user / "grids" / "official";
    EXPECT_EQ(test::readFile(dir / kPgaFileName), fullTexts().first);
    EXPECT_EQ(test::readFile(dir / kTlFileName), fullTexts().second);
    GridManifest manifest;
    std::string error;
    ASSERT_TRUE(parseManifest(test::readFile(dir / kManifestFileName), manifest, error)) << error;
    EXPECT_EQ(manifest.name, "official");
    EXPECT_EQ(manifest.pgaSource, (source / kPgaFileName).string());
    EXPECT_EQ(manifest.installed, "2026-01-31T12:00:00Z");
    // 481 longitudes times 201 latitudes.
    EXPECT_EQ(manifest.nodes, 96681u);
    EXPECT_FALSE(manifest.demonstration);
    EXPECT_EQ(gridInUse(user.path()), "official");

    // The grid in use is the installed one, checked against its manifest's digest.
    const GridChoice choice = chooseGrid(user.path(), "/nowhere", "");
    // The install made this grid the one in use, so an empty name selects it and the shipped
    // folder, which need not exist, is not touched.
    ASSERT_TRUE(choice.error.empty()) << choice.error;
    EXPECT_EQ(choice.identity.name, "official");
    EXPECT_EQ(choice.identity.digestHex, digestHex(manifest.digest));
    EXPECT_FALSE(choice.identity.demonstration);
    EXPECT_FALSE(choice.proof.sums);
    const GridLoadResult loaded = loadHazardGrid(choice.dir, choice.proof);
    ASSERT_EQ(loaded.status, GridLoadStatus::Loaded) << loaded.message;
    EXPECT_TRUE(loaded.fromBinary); // the install wrote its cache
    EXPECT_EQ(loaded.grid.at(1068, -62, SlotSs), test::fullGridNode(1068, -62).Ss);

    // --grid shipped, and a grid not installed.
    EXPECT_EQ(chooseGrid(user.path(), "/shipped", "shipped").dir, "/shipped");
    // A grid that is not there is an error but not a damaged one; `damaged` is for a grid whose
    // manifest cannot be used.
    const GridChoice missing = chooseGrid(user.path(), "/shipped", "other");
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(missing.damaged);

    // Two grids, listed by name; removing the one in use brings back the shipped grid.
    ASSERT_EQ(install("another").status, CatalogStatus::Done);
    // The order is by name and not by install: "another" came second but is listed first.
    const auto grids = installedGrids(user.path());
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0].name, "another");
    EXPECT_EQ(grids[1].name, "official");
    // The latest install is the one in use, so this removes the grid that the setting names. The
    // choice then goes back to the shipped grid, although "official" is still installed.
    ASSERT_EQ(removeGrid(user.path(), "another").status, CatalogStatus::Done);
    EXPECT_FALSE(fs::exists(user / "grids" / "another"));
    EXPECT_EQ(gridInUse(user.path()), "");
    EXPECT_EQ(chooseGrid(user.path(), "/shipped", "").identity.name, kShippedGridName);
    EXPECT_EQ(removeGrid(user.path(), "another").status, CatalogStatus::Refused);
}

TEST_F(InstalledGrid, AChangedCopyOrManifestIsRefusedWithWhatToDo) {
    ASSERT_EQ(install("official").status, CatalogStatus::Done);
    const fs::path dir = user / "grids" / "official";
    // Two nodes' values exchanged in the copy, the cache gone: a start refuses the grid.
    std::string pga = fullTexts().first;
    // Neighbouring latitudes, so these are two successive lines, 25788 and 25789.
    const std::size_t a = lineOfNode(1068, -62);
    const std::size_t b = lineOfNode(1068, -61);
    const std::string lineA = lineOf(pga, a);
    const std::string lineB = lineOf(pga, b);
    // The first 11 characters are the coordinates with their commas, as in "106.8,-6.2,". Each
    // node keeps its place and gets the other's values, so every row still passes the checks of
    // form, range and completeness, and only the digest can tell. The inner call replaces one line
    // by one, so `b` still counts right in the outer call.
    pga = withLine(withLine(pga, a, lineA.substr(0, 11) + lineB.substr(11)), b,
                   lineB.substr(0, 11) + lineA.substr(11));
    test::writeFile(dir / kPgaFileName, pga);
    // Without the cache the load has to read the changed text itself.
    fs::remove(dir / kBinaryGridFileName);
    const GridChoice choice = chooseGrid(user.path(), {}, "");
    const GridLoadResult loaded = loadHazardGrid(choice.dir, choice.proof);
    EXPECT_EQ(loaded.status, GridLoadStatus::IntegrityFailure);
    EXPECT_NE(loaded.detail.find(dir.string()), std::string::npos) << loaded.detail;
    EXPECT_EQ(gridRepairAdvice(choice.identity, user.path()),
              "reinstall it with kevcalc --install-grid " + source.path().string() +
                  " --grid-name official, or remove it with kevcalc --remove-grid official");

    // A manifest that cannot be read names itself and what to do.
    test::writeFile(dir / kManifestFileName, "name=official\ndigest=12\n");
    // The digest just written is too short to be one, so the choice itself fails here, before any
    // load.
    const GridChoice damaged = chooseGrid(user.path(), {}, "");
    EXPECT_TRUE(damaged.damaged);
    for (const std::string said : {std::string(kManifestFileName) + " in " + dir.string(),
                                   std::string("digest"), std::string("--remove-grid official")})
        EXPECT_NE(damaged.error.find(said), std::string::npos) << damaged.error;
}

TEST_F(InstalledGrid, ABadGridOrNameWritesNothing) {
    test::writeFile(source / kTlFileName, withLine(fullTexts().second, 3, ""));
    const CatalogResult bad = install("official");
    EXPECT_EQ(bad.status, CatalogStatus::Refused);
    // Not even the parent folder is made: the grid is checked before anything is written.
    EXPECT_FALSE(fs::exists(user / "grids"));
    EXPECT_EQ(gridInUse(user.path()), "");

    // The source is good again, so from here on the name alone is the reason for a refusal.
    test::writeFile(source / kTlFileName, fullTexts().second);
    // The list holds names that would hide the folder, read as an option, lead out of the grids
    // folder or, in either case of letters, stand for the shipped grid. The last one is a
    // character too long: 65 is refused and 64, below, is accepted.
    for (const std::string name :
         std::vector<std::string>{"", ".hidden", "-x", "--list-grids", "a/b", "..", "shipped",
                                  "Shipped", "with space", std::string(65, 'x')}) {
        EXPECT_EQ(install(name).status, CatalogStatus::Refused) << name;
        EXPECT_FALSE(fs::exists(user / "grids")) << name;
    }
    EXPECT_EQ(install(std::string(64, 'x')).status, CatalogStatus::Done);
}

// A setting of the grid in use that is there but cannot be read is an error that names it, for a
// start and for an install; none at all is the shipped grid.
TEST_F(InstalledGrid, ASettingThatCannotBeReadIsAnError) {
    const fs::path setting = user / kGridInUseFileName;
    EXPECT_EQ(chooseGrid(user.path(), "/shipped", "").dir, "/shipped");
    // Functions, not ready-made files, because the three take turns at the same path. Simply
    // reading the FIFO would wait for a writer, and reading the device would never end.
    const std::vector<std::pair<const char*, std::function<void()>>> settings = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(setting.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(setting); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", setting); }},
    };
    for (const auto& [what, make] : settings) {
        // Clears what the former case made, since mkfifo and create_symlink fail on a path that
        // exists. For a link it removes the link and not its target, and a missing path is no
        // error.
        fs::remove_all(setting);
        make();
        const GridChoice choice = chooseGrid(user.path(), "/shipped", "");
        EXPECT_NE(
            choice.error.find(std::string(kGridInUseFileName) + " in " + user.path().string()),
            std::string::npos)
            << what << ": " << choice.error;
        // The fault lies in the setting and not in a grid, so no grid is reported as damaged.
        EXPECT_FALSE(choice.damaged) << what;
        // --grid NAME reads no setting.
        EXPECT_EQ(chooseGrid(user.path(), "/shipped", "shipped").error, "") << what;
        const CatalogResult refused = install("official");
        EXPECT_EQ(refused.status, CatalogStatus::FileError) << what;
        EXPECT_FALSE(fs::exists(user / "grids" / "official")) << what;
    }
}

// The shipped grid's digest makes a demonstration grid whatever the manifest says, and a manifest
// that cannot be used leaves its grid listed as damaged.
TEST_F(InstalledGrid, TheDemonstrationFlagFollowsTheShippedDigest) {
    const fs::path dir = user / "grids" / "copy";
    // The folder gets a manifest but no grid files: choosing and listing need only the manifest.
    fs::create_directories(dir);
    GridManifest manifest;
    manifest.name = "copy";
    manifest.digest = *digestFromHex(kShippedGridDigest);
    // Set against what the digest says, so the flag found below cannot have come from the
    // manifest.
    manifest.demonstration = false;
    test::writeFile(dir / kManifestFileName, manifestText(manifest));
    // Compared with the constant and not with true, so the test holds for either value of it.
    EXPECT_EQ(chooseGrid(user.path(), {}, "copy").identity.demonstration, kDemonstrationGrid);
    ASSERT_EQ(installedGrids(user.path()).size(), 1u);
    EXPECT_EQ(installedGrids(user.path())[0].demonstration, kDemonstrationGrid);

    test::writeFile(dir / kManifestFileName, "name=copy\n");
    // installedGridEntries lists a grid with an unusable manifest and gives the reason, while
    // installedGrids leaves it out.
    const auto entries = installedGridEntries(user.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "copy");
    EXPECT_EQ(entries[0].damage, "no digest");
    EXPECT_TRUE(installedGrids(user.path()).empty());
}

// What killed installs and removals left (their private folders) goes with the next install; a
// full disk leaves the grid that was installed, and the setting, as they were.
TEST_F(InstalledGrid, AnInstallIsAllOrNothing) {
    ASSERT_EQ(install("official").status, CatalogStatus::Done);
    const fs::path grids = user / "grids";
    // Each folder holds a file, so removing only empty folders would not be enough to clear them.
    for (const char* left : {".new-999999-0", ".old-1-3"}) {
        fs::create_directories(grids / left);
        test::writeFile(grids / left / kPgaFileName, "left behind");
    }
    const std::string before = test::readFile(grids / "official" / kManifestFileName);
    {
        // 1 MiB is too small for a grid's text: 96682 lines of even 11 bytes make 1063502 bytes,
        // above the limit of 1048576. The write therefore breaks off part of the way through.
        test::FileSizeLimit full(1 << 20);
        // The time differs from that of the first install, so a manifest replaced by this one
        // would not equal `before`.
        const CatalogResult failed = installGrid(source.path(), "official", user.path(), "later");
        EXPECT_EQ(failed.status, CatalogStatus::WriteFailed) << failed.message;
    }
    EXPECT_EQ(test::readFile(grids / "official" / kManifestFileName), before);
    EXPECT_EQ(gridInUse(user.path()), "official");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(grids))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    // The failed install has still cleared the two folders left behind, and it leaves none of its
    // own; the lock file stays.
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "official"}));
    // The load shows that the grid's data came through whole, and not just its manifest.
    const GridChoice choice = chooseGrid(user.path(), {}, "");
    EXPECT_EQ(loadHazardGrid(choice.dir, choice.proof).status, GridLoadStatus::Loaded);
}

} // namespace
} // namespace kev
