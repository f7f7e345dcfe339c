// The built kevcalc given its job or its soil log on standard input ("-", a pipe here) and asked
// for a chart or a PDF, which its twin kevcalc-render draws: the files come out as they do from
// the same job or log given as a file.
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kev::test::TempDir;

// What a run gave: its exit code and what it wrote to standard output and standard error.
struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the folder `folder`, `input` piped into its standard input, its
// standard output and error read from pipes; killed after 60 s.
Ran run(const std::string& program, const std::vector<std::string>& args,
        const std::filesystem::path& folder, const std::string& input) {
    std::signal(SIGPIPE, SIG_IGN); // a run that reads no standard input closes its pipe
    int inPipe[2], outPipe[2], errPipe[2];
    EXPECT_EQ(::pipe(inPipe), 0);
    EXPECT_EQ(::pipe(outPipe), 0);
    EXPECT_EQ(::pipe(errPipe), 0);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(inPipe[0], STDIN_FILENO);
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        for (const int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            ::close(fd);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> pointers;
        for (std::string& arg : argv)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // Writes the input and reads both outputs together: a run blocks on any that is not served.
    Ran ran;
    std::size_t written = 0;
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    if (input.empty()) {
        ::close(inPipe[1]);
        fds[2].fd = -1;
    }
    std::string* texts[2] = {&ran.out, &ran.err};
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < end) {
        if (::poll(fds, 3, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            const ssize_t put = ::write(fds[2].fd, input.data() + written, input.size() - written);
            if (put > 0)
                written += static_cast<std::size_t>(put);
            if (put < 0 || written == input.size()) {
                ::close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
    int status = 0;
    for (int tenth = 0; tenth < 600 && ::waitpid(child, &status, WNOHANG) == 0; ++tenth)
        ::usleep(100000);
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

Ran kevcalc(const std::vector<std::string>& args, const std::filesystem::path& folder,
            const std::string& input = {}) {
    return run(KEV_KEVCALC, args, folder, input);
}

// The text of a PDF, as pdftotext lays it out: a report's bytes carry the moment it was made.
std::string pdfText(const std::filesystem::path& pdf) {
    const Ran text = run(KEV_PDFTOTEXT, {"-layout", pdf.string(), "-"}, pdf.parent_path(), {});
    EXPECT_EQ(text.code, 0) << pdf << ": " << text.err;
    return text.out;
}

// A job of entered values, class SD, with a project block: the run reads no grid.
constexpr const char* kJob = R"({
  "format": "kev2021-job",
  "version": 1,
  "project": {"name": "Gudang Pelabuhan", "owner": "PT Dermaga", "documentNumber": "GP/01"},
  "site": {"lon": "", "lat": "", "place": "Pelabuhan Contoh"},
  "Tmax": "5",
  "class": "SD",
  "risk": "III",
  "entered": {"Ss": "0.8", "S1": "0.4", "TL": "8", "PGA": "0.35"},
  "language": "id"
}
)";

// 0-10 m vs 200, 10-30 m vs 500: vs = 30 / (10/200 + 20/500) = 333.3 m/s, class SD.
constexpr const char* kSoilLog = "bottom,vs\n10,200\n30,500\n";

// The soil log's run needs a site: entered values.
const std::vector<std::string> kEnteredSite = {"--ss", "0.8", "--s1", "0.4", "--tl", "8"};

struct Case {
    const char* input;  // the option given "-" or the file
    const char* file;   // the file holding the same text, named as messages name standard input
    const char* text;   // the job or the log
    const char* output; // --chart's or --pdf's option
    const char* drawn;  // its file
    const char* seen;   // a text the PDF shows, from the job or the log
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.input << " - " << c.output << ' ' << c.drawn;
}

class StandardInputDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(StandardInputDrawing, FilesDrawnFromStandardInputAreThoseOfTheSameFile) {
    if (!KEV_DRAWS_FILES)
        GTEST_SKIP() << "this build has no kevcalc-render to draw the files";
    const Case& c = GetParam();
    const bool soil = std::string(c.input) == "--soil";
    // The file is named "standard input", as the run from standard input names its log in the
    // report: the two runs then have the same request.
    TempDir fromFile, fromInput;
    kev::test::writeFile(fromFile / c.file, c.text);
    std::vector<std::string> args = soil ? kEnteredSite : std::vector<std::string>{};
    args.insert(args.end(), {c.output, c.drawn});
    std::vector<std::string> fileArgs = {c.input, c.file};
    fileArgs.insert(fileArgs.end(), args.begin(), args.end());
    std::vector<std::string> inputArgs = {c.input, "-"};
    inputArgs.insert(inputArgs.end(), args.begin(), args.end());

    const Ran byFile = kevcalc(fileArgs, fromFile.path());
    ASSERT_EQ(byFile.code, 0) << byFile.err;
    const Ran byInput = kevcalc(inputArgs, fromInput.path(), c.text);
    ASSERT_EQ(byInput.code, 0) << byInput.err;
    EXPECT_EQ(byInput.err.find("kevcalc:"), std::string::npos) << byInput.err; // no message
    EXPECT_EQ(byInput.out, byFile.out); // the report on standard output

    const std::string expected = kev::test::readFile(fromFile / c.drawn);
    const std::string got = kev::test::readFile(fromInput / c.drawn);
    ASSERT_FALSE(expected.empty());
    if (std::string(c.output) == "--pdf") {
        if (std::string(KEV_PDFTOTEXT).empty())
            GTEST_SKIP() << "no pdftotext to read the report's text";
        const std::string text = pdfText(fromFile / c.drawn);
        EXPECT_NE(text.find(c.seen), std::string::npos) << text;
        EXPECT_EQ(pdfText(fromInput / c.drawn), text);
    } else {
        EXPECT_EQ(got, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    JobAndSoilLog, StandardInputDrawing,
    ::testing::Values(Case{"--job", "job.kevjob", kJob, "--pdf", "report.pdf", "Gudang Pelabuhan"},
                      Case{"--job", "job.kevjob", kJob, "--chart", "chart.svg", ""},
                      Case{"--job", "job.kevjob", kJob, "--chart", "chart.png", ""},
                      Case{"--soil", "standard input", kSoilLog, "--pdf", "report.pdf",
                           "standard input"},
                      Case{"--soil", "standard input", kSoilLog, "--chart", "chart.svg", ""},
                      Case{"--soil", "standard input", kSoilLog, "--chart", "chart.png", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = std::string(info.param.input + 2) + "_" + info.param.drawn;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A batch takes the job's project block into the PDF of every row: --job - with --pdf-dir.
TEST(StandardInputDrawingBatch, RowsReportsCarryTheProjectOfAJobFromStandardInput) {
    if (!KEV_DRAWS_FILES || std::string(KEV_PDFTOTEXT).empty())
        GTEST_SKIP() << "this build has no kevcalc-render to draw the files, or no pdftotext";
    if (!std::filesystem::exists(std::filesystem::path(KEV_KEVCALC).parent_path() /
                                 "PGA-SS-S1.CSV"))
        GTEST_SKIP() << "no grid beside kevcalc";
    TempDir fromFile, fromInput;
    for (const TempDir* folder : {&fromFile, &fromInput}) {
        kev::test::writeFile(*folder / "rows.csv", "lon,lat\n106.8167,-6.175\n");
        std::filesystem::create_directory(*folder / "reports");
    }
    kev::test::writeFile(fromFile / "job.kevjob", kJob);
    const std::vector<std::string> args = {"--csv", "rows.csv",  "--class",
                                           "SD",    "--pdf-dir", "reports"};
    std::vector<std::string> fileArgs = {"--job", "job.kevjob"};
    fileArgs.insert(fileArgs.end(), args.begin(), args.end());
    std::vector<std::string> inputArgs = {"--job", "-"};
    inputArgs.insert(inputArgs.end(), args.begin(), args.end());

    const Ran byFile = kevcalc(fileArgs, fromFile.path());
    ASSERT_EQ(byFile.code, 0) << byFile.err;
    const Ran byInput = kevcalc(inputArgs, fromInput.path(), kJob);
    ASSERT_EQ(byInput.code, 0) << byInput.err;
    EXPECT_EQ(byInput.err, byFile.err); // the grid's notice
    EXPECT_EQ(byInput.out, byFile.out); // the rows
    const std::string text = pdfText(fromFile / "reports" / "line-2-SD.pdf");
    EXPECT_NE(text.find("Gudang Pelabuhan"), std::string::npos) << text;
    EXPECT_EQ(pdfText(fromInput / "reports" / "line-2-SD.pdf"), text);
}

} // namespace
