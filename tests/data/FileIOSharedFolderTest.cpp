// The writer in folders others share: FIFOs and devices planted there, and the temporaries that
// killed writes leave behind.
#include "data/FileIO.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::vector<std::string> folderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a write in a child process gave; `finished` is false when it had not returned within the
// time allowed (a write that waits for ever on a FIFO) and was killed.
struct ChildWrite {
    bool finished = false;
    WriteStatus status = WriteStatus::Failed;
    std::string error;
};

ChildWrite writeInChild(const std::function<WriteStatus(std::string&)>& write,
                        unsigned seconds = 3) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::alarm(seconds);
        std::string error;
        const std::string report = std::to_string(static_cast<int>(write(error))) + error;
        if (::write(pipeFds[1], report.data(), report.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            report.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    ::close(pipeFds[0]);
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    ChildWrite result;
    result.finished = WIFEXITED(wait) && WEXITSTATUS(wait) == 0 && !report.empty();
    if (result.finished) {
        result.status = static_cast<WriteStatus>(report[0] - '0');
        result.error = report.substr(1);
    }
    return result;
}

// A reader of a FIFO on a thread of its own; release() lets it go when no writer came.
class FifoReader {
public:
    explicit FifoReader(fs::path fifo, int delayMs = 0) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            received_ = test::readFile(fifo_);
            done_ = true;
        });
    }
    std::string finish() {
        // Writers of our own that write nothing, until the reader is done: its open returns,
        // and it reads to the end.
        while (!done_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        thread_.join();
        return received_;
    }

private:
    fs::path fifo_;
    std::string received_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// A FIFO, a device or a socket in a sticky folder that everybody may write (/tmp, /dev/shm),
// made by neither the writer nor the folder's owner, is refused as the kernel refuses to open
// such a FIFO (protected_fifos): someone may have planted it to catch a report or to make the
// writer wait for ever. Our own, the folder owner's, and others' in folders not shared are
// written into; a FIFO that no reader has opened yet is waited for.
TEST(FileIOSharedFolder, AFifoOrDevicePlantedInASharedFolderIsNotWrittenInto) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may make a FIFO or device owned by another user";
    constexpr uid_t kOther = 65534; // nobody
    constexpr uid_t kFolderOwner = 4321;
    TempDir dir;
    const fs::path shared = dir / "shared";
    const fs::path ownedShared = dir / "owned-shared";
    const fs::path privateDir = dir / "private";
    for (const fs::path& folder : {shared, ownedShared, privateDir})
        fs::create_directory(folder);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(ownedShared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(ownedShared.c_str(), kFolderOwner, kFolderOwner), 0);
    const auto fifo = [](const fs::path& at, uid_t owner) {
        EXPECT_EQ(::mkfifo(at.c_str(), 0666), 0) << at;
        EXPECT_EQ(::chown(at.c_str(), owner, owner), 0) << at;
        return at;
    };
    const auto device = [](const fs::path& at, uid_t owner) {
        // The numbers of /dev/null: whatever is written is lost.
        EXPECT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << at;
        EXPECT_EQ(::chown(at.c_str(), owner, owner), 0) << at;
        return at;
    };
    const fs::path linkToPlanted = dir / "link-to-planted";
    const fs::path planted = fifo(shared / "planted.txt", kOther);
    fs::create_symlink(planted, linkToPlanted);

    const struct {
        fs::path path;
        bool written;
        bool streamed; // through an OutputFile, else writeOutputFile
        int readerDelayMs;
    } cases[] = {
        {planted, false, false, 0},
        {planted, false, true, 0},
        {linkToPlanted, false, false, 0},
        {device(shared / "planted-device", kOther), false, false, 0},
        {device(shared / "planted-device-2", kOther), false, true, 0},
        {fifo(shared / "ours", 0), true, false, 0},
        {fifo(shared / "ours-late-reader", 0), true, true, 300},
        {fifo(ownedShared / "folder-owners", kFolderOwner), true, false, 0},
        {fifo(privateDir / "others-in-private", kOther), true, false, 0},
        {device(shared / "our-device", 0), true, false, 0},
    };
    for (const auto& c : cases) {
        const bool fifoCase = fs::status(c.path).type() == fs::file_type::fifo;
        std::optional<FifoReader> reader;
        if (c.written && fifoCase)
            reader.emplace(c.path, c.readerDelayMs);
        const ChildWrite result = writeInChild([&c](std::string& error) {
            if (!c.streamed)
                return writeOutputFile(c.path, "the report", error);
            OutputFile file(c.path);
            if (const WriteStatus status = file.open(error); status != WriteStatus::Written)
                return status;
            file.write("the report");
            return file.commit(error);
        });
        const std::string received = reader ? reader->finish() : std::string();
        EXPECT_TRUE(result.finished) << c.path << ": the write did not return";
        if (!result.finished)
            continue;
        if (!c.written) {
            EXPECT_EQ(result.status, WriteStatus::Refused) << c.path;
            EXPECT_EQ(result.error, (c.path == linkToPlanted ? planted : c.path).string() + ": " +
                                        std::string(kForeignFileMessage));
        } else {
            EXPECT_EQ(result.status, WriteStatus::Written) << c.path << ": " << result.error;
            if (fifoCase)
                EXPECT_EQ(received, "the report") << c.path;
        }
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(c.path))) << c.path;
    }
    EXPECT_EQ(folderNames(shared).size(), 6u);
}

// A write killed half-way leaves its temporary, named by its process; the next write of the same
// file removes it at once when that process no longer runs. A temporary of a process that still
// runs, or of another host, is left to its writer (until it is a minute old).
TEST(FileIOSharedFolder, ATemporaryOfAProcessThatNoLongerRunsIsRemovedAtOnce) {
    TempDir dir;
    const fs::path target = dir / "out.txt";
    test::writeFile(target, "old");
    // A write of our own still going on, and a temporary another host's process 1 left.
    OutputFile running(target);
    std::string error;
    ASSERT_EQ(running.open(error), WriteStatus::Written) << error;
    const std::string otherHost = "out.txt.1@0000000000000000.0123456789abcdef.tmp";
    test::writeFile(dir / otherHost, "theirs");
    const std::vector<std::string> before = folderNames(dir.path());
    ASSERT_EQ(before.size(), 3u);

    const pid_t killed = ::fork();
    if (killed == 0) {
        ::alarm(5);
        OutputFile file(target);
        if (file.open(error) != WriteStatus::Written || !file.write("half of the rows"))
            ::_exit(1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int wait = 0;
    ASSERT_EQ(::waitpid(killed, &wait, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(wait) && WTERMSIG(wait) == SIGKILL);
    std::vector<std::string> names = folderNames(dir.path());
    ASSERT_EQ(names.size(), 4u);
    std::string leftover;
    for (const std::string& name : names)
        if (std::find(before.begin(), before.end(), name) == before.end())
            leftover = name;
    EXPECT_TRUE(leftover.starts_with("out.txt." + std::to_string(killed) + "@")) << leftover;
    EXPECT_TRUE(leftover.ends_with(".tmp")) << leftover;

    ASSERT_EQ(writeOutputFile(target, "new", error), WriteStatus::Written) << error;
    EXPECT_EQ(test::readFile(target), "new");
    std::vector<std::string> after = folderNames(dir.path());
    EXPECT_EQ(std::count(after.begin(), after.end(), leftover), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), otherHost), 1);
    EXPECT_EQ(after.size(), 3u); // out.txt, the running write's, the other host's
    ASSERT_EQ(running.commit(error), WriteStatus::Written) << error;

    // A name that leaves no room for the process in its temporary's name is still written.
    const fs::path longName = dir / (std::string(230, 'x') + ".csv");
    test::writeFile(longName, "old");
    OutputFile streamed(longName);
    ASSERT_EQ(streamed.open(error), WriteStatus::Written) << error;
    streamed.write("new");
    ASSERT_EQ(streamed.commit(error), WriteStatus::Written) << error;
    ASSERT_EQ(writeOutputFile(longName, "newer", error), WriteStatus::Written) << error;
    EXPECT_EQ(test::readFile(longName), "newer");
    EXPECT_EQ(folderNames(dir.path()).size(), 3u);
}

} // namespace
} // namespace kev
