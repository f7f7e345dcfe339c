// kevcalc's outputs never replace its inputs, and a batch's folders are checked before it begins.
#include "KevcalcFixture.h"
#include "cli/Kevcalc.h"

#include "TestGrid.h"
#include "data/GridLoader.h"
#include "location/PlaceListExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class OutputTargets : public test::KevcalcFixture {
protected:
    void SetUp() override {
        KevcalcFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A drawing that needs no program beside the tests.
        drawing.draw = [](RenderKind, int, int, const SiteRequest& request, const RunResult&,
                          std::string& bytes, std::string&) {
            bytes = "drawn " + request.placeText;
            return true;
        };
    }

    TempDir files;
};

const std::vector<std::string> kSite = {"--lon", "106.8167", "--lat", "-6.1750"};

TEST_F(OutputTargets, AnOutputNeverReplacesAnInput) {
    const std::string sites = "id,lon,lat,class\nMonas,106.8167,-6.175,SD\n";
    const std::string log = "bottom,vs\n30,300\n";
    const fs::path in = files / "in.csv";
    const fs::path soil = files / "log.csv";
    const fs::path job = files / "j.kevjob";
    test::writeFile(in, sites);
    test::writeFile(soil, log);
    ASSERT_EQ(
        run({"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--save-job", job.string()}),
        kExitSuccess)
        << err.str();
    const std::string jobText = test::readFile(job);
    fs::remove(data / kBinaryGridFileName); // the save read the grid; the refusals below do not
    fs::create_symlink(in, files / "link-to-in.csv");
    fs::create_hard_link(in, files / "hard-link-to-in.csv");
    fs::create_hard_link(job, files / "hard-link-to-j.kevjob");
    fs::create_symlink(soil, files / "link-to-log.csv");

    const auto with = [](std::vector<std::string> args, std::vector<std::string> more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        std::vector<std::string> args;
        const char* message; // what the refusal names: the output, and the input it would replace
    } cases[] = {
        {{"--csv", in.string(), "--output", in.string()}, "--output "},
        {{"--csv", in.string(), "--output", (files / "link-to-in.csv").string()}, "--output "},
        {{"--csv", in.string(), "--output", (files / "hard-link-to-in.csv").string()}, "--output "},
        {{"--csv", (files / "link-to-in.csv").string(), "--output", in.string()}, "--output "},
        {with(kSite, {"--soil", soil.string(), "--spectrum", soil.string()}), "--spectrum "},
        {with(kSite, {"--soil", soil.string(), "--output", soil.string()}), "--output "},
        {{"--soil", soil.string(), "--output", (files / "link-to-log.csv").string()}, "--output "},
        {with(kSite, {"--soil", soil.string(), "--save-job", soil.string()}), "--save-job "},
        {{"--job", job.string(), "--pdf", job.string()}, "--pdf "},
        {{"--job", job.string(), "--output", job.string()}, "--output "},
        {{"--job", job.string(), "--pdf", (files / "hard-link-to-j.kevjob").string()}, "--pdf "},
        {with(kSite, {"--soil", soil.string(), "--chart", (files / "link-to-log.csv").string()}),
         "--chart "},
        {{"--csv", in.string(), "--job", job.string(), "--output", job.string()}, "--output "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), kExitUsage) << testing::PrintToString(c.args);
        EXPECT_NE(err.str().find(std::string("kevcalc: ") + c.message), std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("an output never replaces an input"), std::string::npos)
            << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(test::readFile(in), sites);
        EXPECT_EQ(test::readFile(soil), log);
        EXPECT_EQ(test::readFile(job), jobText);
    }
    // Refused before anything was read: the grid was never loaded.
    EXPECT_FALSE(fs::exists(data / kBinaryGridFileName));

    // Saving the job that was read is saving it; other files and standard output are written.
    ASSERT_EQ(run({"--job", job.string(), "--save-job", job.string()}), kExitSuccess) << err.str();
    EXPECT_EQ(test::readFile(job), jobText);
    ASSERT_EQ(
        run({"--job", job.string(), "--save-job", (files / "hard-link-to-j.kevjob").string()}),
        kExitSuccess)
        << err.str();
    ASSERT_EQ(run({"--csv", in.string(), "--output", (files / "out.csv").string()}), kExitSuccess)
        << err.str();
    EXPECT_TRUE(test::readFile(files / "out.csv").find("Monas") != std::string::npos);
    ASSERT_EQ(run({"--csv", in.string(), "--output", "-"}), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find("Monas"), std::string::npos);
}

// The place-list export reads one fixed name and writes another: a link between them is refused.
TEST_F(OutputTargets, ThePlaceListExportNeverReplacesItsList) {
    const std::string places = "1,Jakarta,106.8167,-6.175\n";
    test::writeFile(data / kExportInputName, places);
    fs::create_symlink(kExportInputName, data / kExportOutputName);
    EXPECT_EQ(run({"--export-places"}), kExitUsage);
    EXPECT_NE(err.str().find("an output never replaces an input"), std::string::npos) << err.str();
    EXPECT_EQ(test::readFile(data / kExportInputName), places);
    fs::remove(data / kExportOutputName);
    ASSERT_EQ(run({"--export-places"}), kExitSuccess) << err.str();
    EXPECT_EQ(test::readFile(data / kExportInputName), places);
}

// A batch's drawings are named by its rows: one that would land on the batch's own file is
// refused as an output over an input is, and the batch stops there.
TEST_F(OutputTargets, ABatchDrawingNeverReplacesTheBatch) {
    const fs::path pdfs = files / "pdf";
    fs::create_directory(pdfs);
    const fs::path in = pdfs / "Monas-SD.pdf"; // the name the row's report takes
    const std::string sites = "id,lon,lat,class\nMonas,106.8167,-6.175,SD\n";
    test::writeFile(in, sites);
    EXPECT_EQ(run({"--csv", in.string(), "--pdf-dir", pdfs.string()}), kExitUsage);
    EXPECT_NE(err.str().find("--pdf-dir " + in.string() + " is the file --csv reads"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(test::readFile(in), sites);

    const fs::path other = files / "sites.csv";
    test::writeFile(other, sites);
    ASSERT_EQ(run({"--csv", other.string(), "--pdf-dir", pdfs.string()}), kExitSuccess)
        << err.str();
    EXPECT_EQ(test::readFile(in), "drawn Monas");
}

// The folders of a batch's drawings are checked before anything is read, as the folder of an
// output file is: a batch never stops half-way for want of one.
TEST_F(OutputTargets, ABatchsFoldersAreCheckedBeforeItBegins) {
    const fs::path in = files / "in.csv";
    test::writeFile(in, "id,lon,lat,class\nMonas,106.8167,-6.175,SD\n");
    test::writeFile(files / "a-file", "x");
    const fs::path output = files / "rows.csv";
    test::writeFile(output, "old rows");
    const struct {
        const char* option;
        fs::path dir;
        const char* reason;
    } cases[] = {
        {"--pdf-dir", files / "missing", "No such file or directory"},
        {"--chart-dir", files / "missing", "No such file or directory"},
        {"--chart-dir", files / "a-file", "Not a directory"},
        {"--pdf-dir", files / "a-file" / "below", "Not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            run({"--csv", in.string(), c.option, c.dir.string(), "--output", output.string()}),
            kExitUsage)
            << c.option << " " << c.dir;
        EXPECT_EQ(err.str(), std::string("kevcalc: ") + c.option + " " + c.dir.string() + ": " +
                                 c.reason + "; it takes a folder that is there to write into\n");
        EXPECT_EQ(test::readFile(output), "old rows");
    }
    EXPECT_FALSE(fs::exists(data / kBinaryGridFileName));
    EXPECT_FALSE(fs::exists(files / "missing"));
}

} // namespace
} // namespace kev
