// The built kevcalc asked to write a PNG or PDF file to standard output: refused when standard
// output is a terminal (a pseudo-terminal here), written when it is a pipe or --output takes it.
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What a run of kevcalc gave: its exit code, what it wrote to standard output and to standard
// error.
struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads `out` and `err` together to their ends (the end of a pipe; EIO once a terminal's last
// writer is gone), within `seconds`: a run blocks on either when it is not read.
void readBoth(int out, int err, std::string& outText, std::string& errText, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&outText, &errText};
    char buffer[4096];
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < end) {
        if (::poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0)
                fds[i].fd = -1;
            else
                texts[i]->append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// Runs kevcalc with `args`, its standard output the pseudo-terminal's follower when `terminal`,
// else a pipe; standard error a pipe. Killed after 60 s.
Ran run(const std::vector<std::string>& args, bool terminal) {
    int leader = -1;
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    std::string follower;
    if (terminal) {
        leader = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(leader, 0);
        EXPECT_EQ(::grantpt(leader), 0);
        EXPECT_EQ(::unlockpt(leader), 0);
        follower = ::ptsname(leader);
    } else {
        EXPECT_EQ(::pipe(outPipe), 0);
    }
    EXPECT_EQ(::pipe(errPipe), 0);
    std::vector<std::string> argv = {KEV_KEVCALC};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = terminal ? ::open(follower.c_str(), O_RDWR | O_NOCTTY) : outPipe[1];
        ::dup2(out, STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        std::vector<char*> pointers;
        for (std::string& arg : argv)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    int outRead = leader;
    if (!terminal) {
        ::close(outPipe[1]);
        outRead = outPipe[0];
    }
    Ran ran;
    readBoth(outRead, errPipe[0], ran.out, ran.err, 60);
    int status = 0;
    for (int tenth = 0; tenth < 600 && ::waitpid(child, &status, WNOHANG) == 0; ++tenth)
        ::usleep(100000);
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::close(errPipe[0]);
    ::close(outRead);
    return ran;
}

// Entered hazard values: the run reads no grid.
std::vector<std::string> site(std::vector<std::string> outputs) {
    std::vector<std::string> args = {"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD"};
    args.insert(args.end(), outputs.begin(), outputs.end());
    return args;
}

struct Case {
    std::vector<std::string> outputs;
    std::string refusal; // empty: written to the terminal as to a pipe
    bool drawn = false;  // drawn by kevcalc-render, which a build may leave out
};

TEST(BinaryToTerminal, APngOrPdfToATerminalIsRefusedNamingTheOption) {
    const Case cases[] = {
        {{"--pdf", "-"},
         "kevcalc: --pdf - writes a PDF report to standard output, which is a terminal; "
         "redirect it to a file or a pipe (--pdf - > report.pdf)\n"},
        {{"--chart", "-", "--chart-format", "png"},
         "kevcalc: --chart - writes a PNG picture to standard output, which is a terminal; "
         "redirect it to a file or a pipe (--chart - > chart.png)\n"},
        {{"--chart", "-", "--chart-format", "PDF"},
         "kevcalc: --chart - writes a PDF chart to standard output, which is a terminal; "
         "redirect it to a file or a pipe (--chart - > chart.pdf)\n"},
        // Text is for a terminal.
        {{"--chart", "-", "--chart-format", "svg"}, "", true},
        {{"--spectrum", "-"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.outputs));
        if (c.drawn && !KEV_DRAWS_FILES)
            continue;
        const Ran ran = run(site(c.outputs), true);
        if (!c.refusal.empty()) {
            EXPECT_EQ(ran.code, 2);
            EXPECT_EQ(ran.err, c.refusal);
            EXPECT_EQ(ran.out, "");
        } else {
            EXPECT_EQ(ran.code, 0) << ran.err;
            EXPECT_NE(ran.out, "");
        }
    }
}

TEST(BinaryToTerminal, ToAPipeOrIntoOutputsFileTheFilesAreWritten) {
    if (!KEV_DRAWS_FILES)
        GTEST_SKIP() << "this build has no kevcalc-render to draw the files";
    const Ran pdf = run(site({"--pdf", "-"}), false);
    EXPECT_EQ(pdf.code, 0) << pdf.err;
    EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");
    const Ran png = run(site({"--chart", "-", "--chart-format", "png"}), false);
    EXPECT_EQ(png.code, 0) << png.err;
    EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1A\n");

    // --output takes what would go to the terminal.
    kev::test::TempDir files;
    const std::string report = (files / "report.pdf").string();
    const Ran kept = run(site({"--pdf", "-", "--output", report}), true);
    EXPECT_EQ(kept.code, 0) << kept.err;
    std::ifstream written(report, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
}

} // namespace
