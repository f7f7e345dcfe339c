/*
 * Writes real files through writeOutputFile and through OutputFile, then compares the reported
 * status and error text with what the file system holds. Most tests end by listing the folder,
 * because a replacement that goes through a temporary file could succeed and still leave litter
 * behind. The statuses divide the outcomes: Written, Refused when the target may not be replaced,
 * and Failed when a write that had begun breaks off. Tests that need files owned by another user
 * run as root and skip otherwise. OutputFile is used in the order open, write, commit, and nothing
 * shows at the path before commit.
 */
#include "data/FileIO.h"

#include "TestGrid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace kev {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// Directory iteration has no promised order, so the names are sorted to compare with a literal
// list. Hidden files are listed too, so a forgotten temporary makes the comparison fail.
std::vector<std::string> folderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so a symbolic link would report its own mode and not its target's. A failed call is
// recorded as a test failure and yields 0 from the zeroed struct; ASSERT_EQ cannot be used in a
// function that returns a value.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

TEST(FileIO, ReplacesRegularFilesWholeAndKeepsTheirPermissionBits) {
    TempDir dir;
    const fs::path path = dir / "out.txt";
    std::string error;
    ASSERT_EQ(writeOutputFile(path, "first", error), WriteStatus::Written) << error;
    EXPECT_EQ(readFile(path), "first");
    // The umask can only be read by setting it, so it is set to a throwaway value and put back at
    // once. With a umask of 022 a new file must come out as 0666 & ~022 = 0644.
    const mode_t umask = ::umask(022);
    ::umask(umask);
    EXPECT_EQ(modeOf(path) & 07777, 0666 & ~umask);

    // The file now exists, so its own bits must survive whatever the umask is. The text differs in
    // each round (0600 prints as decimal 384), so content left from the round before cannot pass.
    for (const mode_t mode : {0600, 0640, 0755}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(writeOutputFile(path, "mode " + std::to_string(mode), error),
                  WriteStatus::Written)
            << error;
        EXPECT_EQ(readFile(path), "mode " + std::to_string(mode));
        EXPECT_EQ(modeOf(path) & 07777, mode);
    }
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.txt"});
}

// A file that is replaced by a newly created one belongs to its creator unless the owner and group
// are carried over. That shows only when the writer is not the owner, and only root can set this
// up.
TEST(FileIO, KeepsTheOwnerWhenRootWritesSomeoneElsesFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const fs::path path = dir / "theirs.txt";
    test::writeFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    std::string error;
    ASSERT_EQ(writeOutputFile(path, "new", error), WriteStatus::Written) << error;
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4321u);
}

TEST(FileIO, ASymbolicLinkHasItsTargetReplacedAndStays) {
    TempDir dir;
    fs::create_directory(dir / "real");
    test::writeFile(dir / "real" / "target.txt", "old");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory of the test.
    fs::create_symlink("real/target.txt", dir / "relative-link");
    fs::create_symlink(dir / "relative-link", dir / "link-to-link");
    // The target does not exist yet: the write has to create real/not-yet.txt and must not put a
    // file in the link's place.
    fs::create_symlink("real/not-yet.txt", dir / "dangling");

    std::string error;
    // The second link reaches the target in two hops, through relative-link. Stopping after one
    // hop would replace relative-link by a regular file.
    for (const char* link : {"relative-link", "link-to-link"}) {
        ASSERT_EQ(writeOutputFile(dir / link, std::string("through ") + link, error),
                  WriteStatus::Written)
            << error;
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(readFile(dir / "real" / "target.txt"), std::string("through ") + link);
    }
    ASSERT_EQ(writeOutputFile(dir / "dangling", "created", error), WriteStatus::Written) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(readFile(dir / "real" / "not-yet.txt"), "created");
    // The real folder is listed because a temporary made beside the target would be left there,
    // not beside the link.
    EXPECT_EQ(folderNames(dir / "real"), (std::vector<std::string>{"not-yet.txt", "target.txt"}));

    // The two links point at each other, so following them never reaches a file. The write has to
    // give up with Refused and not go round forever.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_EQ(writeOutputFile(dir / "loop-a", "x", error), WriteStatus::Refused);
}

// Renaming a new file over a device or pipe would put a regular file in its place, which root
// could really do to /dev/null. The mode checks after each write show that the node is still what
// it was.
TEST(FileIO, DevicesAndPipesAreWrittenStraight) {
    std::string error;
    EXPECT_EQ(writeOutputFile("/dev/null", "nothing", error), WriteStatus::Written) << error;
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
    // Not every system has /dev/full. Where it exists, writing to it fails with the system's
    // no-space error, so this tests a failure after a successful open.
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(writeOutputFile("/dev/full", "lost", error), WriteStatus::Failed);
        EXPECT_NE(error.find("/dev/full: No space left"), std::string::npos) << error;
        EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
    }

    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe blocks until the other end is opened too, so the reader needs a thread of its
    // own, started before the write.
    std::thread reader([&] { received = readFile(fifo); });
    EXPECT_EQ(writeOutputFile(fifo, "through the pipe", error), WriteStatus::Written) << error;
    // The join must come before received is read, as the other thread fills it. The write above is
    // checked with EXPECT and not ASSERT, since returning early with the thread unjoined would end
    // the whole program.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"pipe"});
}

// Replacing a file by rename needs write permission on the folder alone, so a read-only file would
// be overwritten unless its own permission is checked first. There is no skip for root here: the
// refusal is expected of root as well.
TEST(FileIO, RefusesWhatItMayNotWriteAndChangesNothing) {
    TempDir dir;
    const fs::path readOnly = dir / "read-only.txt";
    test::writeFile(readOnly, "keep");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    fs::create_directory(dir / "folder");

    const struct {
        fs::path path;
        const char* text;
    } cases[] = {
        {readOnly, "Permission denied"},
        {dir / "folder", "Is a directory"},
        {dir / "no-such-folder" / "out.txt", "No such file"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so that a message from the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(writeOutputFile(c.path, "x", error), WriteStatus::Refused) << c.path;
        EXPECT_NE(error.find(c.path.string() + ": " + c.text), std::string::npos) << error;
    }
    EXPECT_EQ(readFile(readOnly), "keep");
    EXPECT_EQ(modeOf(readOnly) & 07777, 0444u);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"folder", "read-only.txt"}));
}

TEST(FileIO, AWriteThatBreaksOffKeepsTheOldFileAndLeavesNothing) {
    TempDir dir;
    const fs::path path = dir / "out.txt";
    test::writeFile(path, "old");
    std::string error;
    {
        // The text is 22 bytes long, so a limit of 4 breaks the write off partway. The inner block
        // ends the limit before the checks that follow.
        test::FileSizeLimit limit(4);
        EXPECT_EQ(writeOutputFile(path, "longer than four bytes", error), WriteStatus::Failed);
        EXPECT_EQ(writeOutputFile(dir / "new.txt", "longer than four bytes", error),
                  WriteStatus::Failed);
    }
    // Both writes share one error string, so it holds the message of the second, which names
    // new.txt.
    EXPECT_NE(error.find("new.txt: File too large"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.txt"});
}

// Only the temporaries of the very file written, and only the writer's own: in a shared folder a
// write deletes nobody else's files.
TEST(FileIO, AWriteRemovesOnlyItsOwnFilesStaleTemporaries) {
    TempDir dir;
    // Ages a file by setting its modification time back, so staleness is tested without waiting.
    // The cases leave the limit itself open: 5 seconds is still fresh and 120 is stale.
    const auto make = [&dir](const char* name, std::chrono::seconds age) {
        test::writeFile(dir / name, "x");
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    };
    using std::chrono::seconds;
    make("out.txt.0123456789abcdef.tmp", seconds(120));    // stale, ours: removed
    make("TABVAL.BIN.0123456789abcdef.tmp", seconds(120)); // another file's: kept
    make("out.txt.00000000000000aa.tmp", seconds(5));      // a write still going on: kept
    make("notes.tmp", seconds(600));                       // not a temporary: kept
    make("out.txt.0123456789ABCDEF.tmp", seconds(600));    // not our pattern: kept
    make("xout.txt.fedcba9876543210.tmp", seconds(600));   // another file's: kept
    // In byte order, as folderNames sorts: capitals come before small letters. out.txt is listed
    // though make never creates it, because the write below does.
    std::vector<std::string> kept = {"TABVAL.BIN.0123456789abcdef.tmp",
                                     "notes.tmp",
                                     "out.txt",
                                     "out.txt.00000000000000aa.tmp",
                                     "out.txt.0123456789ABCDEF.tmp",
                                     "xout.txt.fedcba9876543210.tmp"};
    if (::geteuid() == 0) {
        make("out.txt.fedcba9876543210.tmp", seconds(600)); // another user's: kept
        ASSERT_EQ(::chown((dir / "out.txt.fedcba9876543210.tmp").c_str(), 4321, 4321), 0);
        kept.push_back("out.txt.fedcba9876543210.tmp");
        // The added name belongs between the other out.txt temporaries and xout.txt, so the list
        // is sorted again.
        std::sort(kept.begin(), kept.end());
    }
    std::string error;
    ASSERT_EQ(writeOutputFile(dir / "out.txt", "new", error), WriteStatus::Written) << error;
    EXPECT_EQ(folderNames(dir.path()), kept);
}

// In a sticky folder that everybody may write (/tmp), a link that neither the writer nor the
// folder's owner made is refused, as the kernel refuses to follow it: someone may have planted
// it to have another file overwritten. The writer's own links there are followed, and so are
// others' links in folders that are not shared.
TEST(FileIO, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may make a link owned by another user";
    TempDir dir;
    const fs::path shared = dir / "shared";
    const fs::path privateDir = dir / "private";
    fs::create_directory(shared);
    fs::create_directory(privateDir);
    // Set with chmod after creation, because the umask would have taken write permission away from
    // a mode given to mkdir.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    test::writeFile(dir / "thesis.txt", "years of work");
    // Uses lchown to change the owner of the link itself; chown would follow it and give away
    // thesis.txt.
    const auto link = [&](const fs::path& at, uid_t owner) {
        fs::create_symlink(dir / "thesis.txt", at);
        EXPECT_EQ(::lchown(at.c_str(), owner, owner), 0);
    };
    link(shared / "planted.pdf", 4321);
    link(shared / "mine.pdf", 0);
    link(privateDir / "theirs.pdf", 4321);

    std::string error;
    EXPECT_EQ(writeOutputFile(shared / "planted.pdf", "report", error), WriteStatus::Refused);
    EXPECT_EQ(error, (shared / "planted.pdf").string() + ": " + std::string(kForeignLinkMessage));
    // The streamed writer must refuse the same link, and already at open, before a caller has
    // produced any output.
    OutputFile streamed(shared / "planted.pdf");
    EXPECT_EQ(streamed.open(error), WriteStatus::Refused);
    EXPECT_EQ(readFile(dir / "thesis.txt"), "years of work");
    EXPECT_TRUE(fs::is_symlink(shared / "planted.pdf"));

    // Each link's own file name is the text written, so the second round cannot pass on what the
    // first one left in thesis.txt.
    for (const fs::path& followed : {shared / "mine.pdf", privateDir / "theirs.pdf"}) {
        ASSERT_EQ(writeOutputFile(followed, followed.filename().string(), error),
                  WriteStatus::Written)
            << error;
        EXPECT_EQ(readFile(dir / "thesis.txt"), followed.filename().string());
    }
}

// A file written in pieces appears whole at commit, and a writer that stops before leaves the
// old file and nothing else.
TEST(FileIO, AnOutputFileAppearsWholeOrNotAtAll) {
    TempDir dir;
    const fs::path path = dir / "rows.csv";
    test::writeFile(path, "old");
    std::string error;
    {
        // This writer goes out of scope without a commit, as when a caller returns early on an
        // error. Its destruction has to discard what was written.
        OutputFile file(path);
        ASSERT_EQ(file.open(error), WriteStatus::Written) << error;
        EXPECT_TRUE(file.write("a,b\n"));
        EXPECT_EQ(readFile(path), "old");
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"rows.csv"});

    OutputFile file(path);
    ASSERT_EQ(file.open(error), WriteStatus::Written) << error;
    EXPECT_TRUE(file.write("a,b\n"));
    EXPECT_TRUE(file.write("1,2\n"));
    ASSERT_EQ(file.commit(error), WriteStatus::Written) << error;
    EXPECT_EQ(readFile(path), "a,b\n1,2\n");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"rows.csv"});

    // A folder can never be the output, and open says so before any piece is written.
    OutputFile refused(dir.path());
    EXPECT_EQ(refused.open(error), WriteStatus::Refused);
}

} // namespace
} // namespace kev
