// Result files are replaced whole or not at all, keep their modes, follow
// links, and never turn a device, a FIFO or a folder into a regular file.
#include "fileio/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/answering_progress.h"
#include "tests/support/folder_test.h"
#include "tests/support/other_user.h"

namespace veltrim::fileio {
namespace {

class OutputFileTest : public test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        umask_ = umask(022);
    }
    void TearDown() override {
        umask(umask_);
        FolderTest::TearDown();
    }

    struct stat Stat(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(lstat(Path(name).c_str(), &info), 0) << name;
        return info;
    }
    // Opens, writes and commits `bytes` to `name`.
    CommitResult Save(const std::string& name, const std::string& bytes, FileModes modes = kOrdinaryFile) const {
        int error_number = 0;
        std::optional<OutputFile> file = OutputFile::Open(name, modes, error_number);
        if (!file) return {CommitStatus::kFailed, error_number};
        file->Write(bytes);
        return file->Commit();
    }

    mode_t umask_ = 0;
};

TEST_F(OutputFileTest, ReplacesOnlyAtCommitAndLeavesNoTemporary) {
    WriteFile("out", "old");
    int error_number = 0;
    std::optional<OutputFile> file = OutputFile::Open(Path("out"), kOrdinaryFile, error_number);
    ASSERT_TRUE(file) << error_number;
    EXPECT_FALSE(file->direct());
    file->Write("new ");
    file->Write(std::string(200000, 'x'));  // larger than the write buffer
    EXPECT_EQ(ReadFile("out"), "old");
    EXPECT_EQ(Files().size(), 2u);  // the hidden temporary file beside it
    ASSERT_EQ(file->Commit().status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("out"), "new " + std::string(200000, 'x'));
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
}

TEST_F(OutputFileTest, DroppedStoppedOrSweptByASignalTheFormerFileStays) {
    WriteFile("out", "old");
    int error_number = 0;
    {
        std::optional<OutputFile> dropped = OutputFile::Open(Path("out"), kOrdinaryFile, error_number);
        dropped->Write("partial");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});

    std::optional<OutputFile> stopped = OutputFile::Open(Path("out"), kOrdinaryFile, error_number);
    stopped->Write("whole");
    test::AnsweringProgress stopping([] { return false; });
    EXPECT_EQ(stopped->Commit(&stopping).status, CommitStatus::kStopped);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> asked{{5, 5}};  // once, every byte done
    EXPECT_EQ(stopping.reports, asked);
    EXPECT_EQ(ReadFile("out"), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});

    // What a second Ctrl-C does before the process ends.
    std::optional<OutputFile> swept = OutputFile::Open(Path("out"), kOrdinaryFile, error_number);
    swept->Write("whole");
    RemoveTemporaryFilesNow();
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
}

// A stop that comes while the file is flushed to disk is seen right before
// the rename; after the rename the folder is flushed as well.
TEST_F(OutputFileTest, AStopDuringTheFlushKeepsTheFormerFileAndTheFolderIsFlushedAfterTheRename) {
    WriteFile("out", "old");
    bool stop = false;
    std::vector<bool> synced_folders;
    Seams seams;
    seams.sync = [&](int fd) {
        struct stat info {};
        fstat(fd, &info);
        synced_folders.push_back(S_ISDIR(info.st_mode));
        stop = true;  // the interrupt arrives during the flush
        return fsync(fd);
    };
    int error_number = 0;
    std::optional<OutputFile> file = OutputFile::Open(Path("out"), kOrdinaryFile, error_number, seams);
    file->Write("new");
    test::AnsweringProgress progress([&] { return !stop; });
    EXPECT_EQ(file->Commit(&progress).status, CommitStatus::kStopped);
    EXPECT_EQ(ReadFile("out"), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    EXPECT_EQ(synced_folders, std::vector<bool>{false});

    synced_folders.clear();
    file.emplace(*OutputFile::Open(Path("out"), kOrdinaryFile, error_number, seams));
    file->Write("new");
    EXPECT_EQ(file->Commit().status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("out"), "new");
    EXPECT_EQ(synced_folders, (std::vector<bool>{false, true}));
}

// Large pieces are written on a thread of their own while the next ones are
// made: pieces given and bytes written arrive in the order they came.
TEST_F(OutputFileTest, PiecesGivenAndBytesWrittenArriveInOrder) {
    WriteFile("out", "old");
    int error_number = 0;
    std::optional<OutputFile> file = OutputFile::Open(Path("out"), kOrdinaryFile, error_number);
    std::string expected;
    for (int i = 0; i < 6; ++i) {
        const std::string label = "piece " + std::to_string(i) + ";";
        std::string piece(static_cast<std::size_t>(i) * 700000, static_cast<char>('a' + i));  // up to 3.5 MB
        expected += label + piece;
        file->Write(label);
        if (i % 2 == 0) {
            file->Give(piece);
        } else {
            file->Write(piece);
        }
    }
    ASSERT_EQ(file->Commit().status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("out"), expected);
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
}

// A write that fails on that thread (a full disk) fails the commit; a file
// dropped while a piece is being written waits for it before it goes.
// Either way the former file stays and no temporary file is left.
TEST_F(OutputFileTest, AFailureOrADropWhileWritingPiecesLeavesTheFormerFile) {
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "a full disk" : "dropped while writing");
        WriteFile("out", "old");
        std::atomic<std::size_t> written{0};
        Seams seams;
        seams.write = [&](int fd, const char* bytes, std::size_t size) -> ssize_t {
            if (full && written >= (std::size_t{3} << 20)) {
                errno = ENOSPC;
                return -1;
            }
            if (!full) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            written += size;
            return ::write(fd, bytes, size);
        };
        int error_number = 0;
        std::optional<OutputFile> file = OutputFile::Open(Path("out"), kOrdinaryFile, error_number, seams);
        for (int i = 0; i < 8; ++i) {
            std::string piece(std::size_t{1} << 20, 'x');
            file->Give(piece);
        }
        if (full) {
            const CommitResult result = file->Commit();
            EXPECT_EQ(result.status, CommitStatus::kFailed);
            EXPECT_EQ(result.error_number, ENOSPC);
            EXPECT_TRUE(file->failed());
        }
        file.reset();
        EXPECT_EQ(ReadFile("out"), "old");
        EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    }
}

TEST_F(OutputFileTest, TargetsThatCannotBeWrittenAreRefusedAtOpen) {
    std::filesystem::create_directory(Path("folder"));
    WriteFile("read-only", "kept");
    chmod(Path("read-only").c_str(), 0444);
    std::filesystem::create_directory(Path("locked"));
    chmod(Path("locked").c_str(), 0555);
    struct Row {
        std::string name;
        int error_number;
        bool needs_unprivileged;  // root may write where others may not
    };
    const Row rows[] = {
        {"folder", EISDIR, false},
        {"no-such-folder/out", ENOENT, false},
        {"read-only", EACCES, true},
        {"locked/out", EACCES, true},
    };
    for (const Row& row : rows) {
        if (row.needs_unprivileged && geteuid() == 0) continue;
        int error_number = 0;
        EXPECT_FALSE(OutputFile::Open(Path(row.name), kOrdinaryFile, error_number)) << row.name;
        EXPECT_EQ(error_number, row.error_number) << row.name;
    }
    EXPECT_EQ(ReadFile("read-only"), "kept");
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder", "locked", "read-only"}));
}

TEST_F(OutputFileTest, AFifoIsWrittenDirectlyAndStaysAFifo) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream fifo(Path("fifo"), std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(fifo), {});
    });
    EXPECT_EQ(Save(Path("fifo"), "through the pipe").status, CommitStatus::kDone);
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(Stat("fifo").st_mode));
    EXPECT_EQ(Files(), std::vector<std::string>{"fifo"});
}

// A link to a descriptor's name in /proc, whose target ("pipe:[N]") is no
// path: the pipe is found as the system finds it and written directly.
TEST_F(OutputFileTest, ALinkToAnOpenPipesNameWritesThePipe) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(pipe_ends[1])).c_str(), Path("to-pipe").c_str()), 0);
    int error_number = 0;
    std::optional<OutputFile> file = OutputFile::Open(Path("to-pipe"), kPrivateFile, error_number);
    ASSERT_TRUE(file) << error_number;
    EXPECT_TRUE(file->direct());
    file->Write("piped");
    EXPECT_EQ(file->Commit().status, CommitStatus::kDone);
    char got[8] = {};
    EXPECT_EQ(read(pipe_ends[0], got, sizeof got), 5);
    EXPECT_STREQ(got, "piped");
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndStayDevices) {
    // A link to the system's null device, and where allowed a null device of
    // the test's own.
    ASSERT_EQ(symlink("/dev/null", Path("null-link").c_str()), 0);
    std::vector<std::string> names = {"null-link"};
    if (mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) names.push_back("null");
    for (const std::string& name : names) {
        EXPECT_EQ(Save(Path(name), "gone").status, CommitStatus::kDone) << name;
        struct stat info {};
        ASSERT_EQ(stat(Path(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << name;
    }
    EXPECT_TRUE(S_ISLNK(Stat("null-link").st_mode));
    EXPECT_EQ(Files().size(), names.size());
}

// A replaced file keeps its bits exactly (the umask does not apply to
// them); a new file takes the bits asked for under the umask; a key file is
// never more open than its owner, even in place of an open file.
TEST_F(OutputFileTest, ModesOfNewAndReplacedFiles) {
    struct Row {
        mode_t umask;
        int former;  // -1: no such file
        FileModes modes;
        mode_t expected;
    };
    const Row rows[] = {
        {000, -1, kOrdinaryFile, 0666},   {077, -1, kOrdinaryFile, 0600},  {000, -1, kPrivateFile, 0600},
        {000, -1, kOwnerOnlyFile, 0600},  {000, 0600, kOrdinaryFile, 0600}, {000, 0600, kPrivateFile, 0600},
        {077, 0644, kOrdinaryFile, 0644}, {077, 0755, kPrivateFile, 0755},  {000, 0644, kOwnerOnlyFile, 0600},
        {022, 0640, kOrdinaryFile, 0640},
    };
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << i << " umask " << std::oct << row.umask);
        const std::string name = "file" + std::to_string(i++);
        if (row.former >= 0) {
            WriteFile(name, "secret");
            chmod(Path(name).c_str(), static_cast<mode_t>(row.former));
        }
        umask(row.umask);
        int error_number = 0;
        std::optional<OutputFile> file = OutputFile::Open(Path(name), row.modes, error_number);
        ASSERT_TRUE(file);
        file->Write("bytes");
        // The temporary file has its final bits before anything is in it.
        int temporaries = 0;
        for (const std::string& entry : Files()) {
            if (entry.starts_with("." + name + ".")) {
                ++temporaries;
                EXPECT_EQ(Stat(entry).st_mode & 0777, row.expected);
            }
        }
        EXPECT_EQ(temporaries, 1);
        ASSERT_EQ(file->Commit().status, CommitStatus::kDone);
        EXPECT_EQ(Stat(name).st_mode & 0777, row.expected);
    }
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerAndGroupWherePermitted) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    WriteFile("theirs", "old");
    ASSERT_EQ(chown(Path("theirs").c_str(), 1234, 5678), 0);
    ASSERT_EQ(Save(Path("theirs"), "new").status, CommitStatus::kDone);
    EXPECT_EQ(Stat("theirs").st_uid, 1234u);
    EXPECT_EQ(Stat("theirs").st_gid, 5678u);
}

// A shared folder (sticky, writable by all, as /tmp) where another user made
// names first: their files, FIFOs and links are refused at Open, before any
// work, even for root and whatever the system's own protection settings;
// the writer's own names are written as anywhere else.
class SharedFolderTest : public OutputFileTest {
protected:
    void SetUp() override {
        OutputFileTest::SetUp();
        if (const std::string why = test::NoOtherUser(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);  // the other user reaches the shared folder
        std::filesystem::create_directory(Path("shared"));
        ASSERT_EQ(chmod(Path("shared").c_str(), 01777), 0);
    }
    // Makes `name` in the shared folder as the other user: a file holding
    // "theirs" (0600, or 0666 when `open` is set), a FIFO, or a link to `target`.
    enum class Kind { kFile, kOpenFile, kFifo, kLink };
    void MakeAsOther(const std::string& name, Kind kind, const std::string& target = "") const {
        const std::string path = Path("shared/" + name);
        ASSERT_TRUE(test::AsOtherUser([&] {
            switch (kind) {
                case Kind::kFile:
                case Kind::kOpenFile: {
                    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    const bool ok = fd >= 0 && write(fd, "theirs", 6) == 6 && close(fd) == 0;
                    return ok && (kind == Kind::kFile || chmod(path.c_str(), 0666) == 0);
                }
                case Kind::kFifo: return mkfifo(path.c_str(), 0622) == 0;
                case Kind::kLink: return symlink(target.c_str(), path.c_str()) == 0;
            }
            return false;
        }));
    }
    int Refusal(const std::string& name, FileModes modes) const {
        int error_number = 0;
        const std::optional<OutputFile> file = OutputFile::Open(Path(name), modes, error_number);
        return file ? 0 : error_number;
    }
};

TEST_F(SharedFolderTest, AnotherUsersNamesAreRefusedBeforeAnyWork) {
    WriteFile("secret", "root's");
    MakeAsOther("root.key", Kind::kFile);
    MakeAsOther("plain.out", Kind::kOpenFile);
    MakeAsOther("pipe", Kind::kFifo);
    MakeAsOther("to-secret", Kind::kLink, Path("secret"));
    MakeAsOther("to-new", Kind::kLink, Path("new"));
    const struct {
        const char* name;
        FileModes modes;
        int refusal;
    } rows[] = {
        {"shared/root.key", kOwnerOnlyFile, kForeignFileInSharedFolder},
        {"shared/plain.out", kPrivateFile, kForeignFileInSharedFolder},
        {"shared/plain.out", kOrdinaryFile, kForeignFileInSharedFolder},
        {"shared/pipe", kPrivateFile, kForeignFileInSharedFolder},  // would be written directly, to them
        {"shared/to-secret", kOrdinaryFile, kForeignLinkInSharedFolder},
        {"shared/to-new", kPrivateFile, kForeignLinkInSharedFolder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Refusal(row.name, row.modes), row.refusal);
    }
    EXPECT_EQ(ReadFile("shared/root.key"), "theirs");
    EXPECT_EQ(ReadFile("secret"), "root's");
    EXPECT_FALSE(std::filesystem::exists(Path("new")));
    const auto names = std::distance(std::filesystem::directory_iterator(Path("shared")), {});
    EXPECT_EQ(names, 5);  // no temporary file either
    EXPECT_NE(ErrorText(kForeignFileInSharedFolder).find("another user"), std::string::npos);
    EXPECT_NE(ErrorText(kForeignLinkInSharedFolder).find("symbolic link"), std::string::npos);
}

TEST_F(SharedFolderTest, TheWritersOwnNamesAndTheFolderOwnersAreWritten) {
    WriteFile("shared/mine", "old");
    ASSERT_EQ(symlink(Path("target").c_str(), Path("shared/my-link").c_str()), 0);
    ASSERT_EQ(Save(Path("shared/mine"), "new").status, CommitStatus::kDone);
    ASSERT_EQ(Save(Path("shared/my-link"), "new").status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("target"), "new");

    // In a shared folder of the other user's own, their names are trusted
    // as the folder's owner's; a private file replacing one is the writer's.
    ASSERT_EQ(chown(Path("shared").c_str(), test::kOtherUser, test::kOtherGroup), 0);
    MakeAsOther("cipher.ct", Kind::kOpenFile);
    MakeAsOther("plain.out", Kind::kOpenFile);
    ASSERT_EQ(Save(Path("shared/cipher.ct"), "new").status, CommitStatus::kDone);
    ASSERT_EQ(Save(Path("shared/plain.out"), "new", kPrivateFile).status, CommitStatus::kDone);
    EXPECT_EQ(Stat("shared/cipher.ct").st_uid, test::kOtherUser);  // as anywhere: owner kept
    EXPECT_EQ(Stat("shared/plain.out").st_uid, 0u);
    EXPECT_EQ(Stat("shared/plain.out").st_gid, getegid());  // nor a group root is not in
    EXPECT_EQ(Stat("shared/plain.out").st_mode & 0777, 0666u);  // the bits are kept
}

// A private file is the writer's wherever it is: replacing another user's
// file in a folder of the writer's own does not give it to them.
TEST_F(OutputFileTest, APrivateFileIsTheWritersWhoeverOwnedTheFormerOne) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    for (const FileModes modes : {kPrivateFile, kOwnerOnlyFile}) {
        WriteFile("theirs", "old");
        ASSERT_EQ(chown(Path("theirs").c_str(), 1234, 5678), 0);
        ASSERT_EQ(Save(Path("theirs"), "new", modes).status, CommitStatus::kDone);
        EXPECT_EQ(Stat("theirs").st_uid, 0u);
        EXPECT_EQ(Stat("theirs").st_gid, getegid());
    }
}

// Without root, a file of the folder's owner in a sticky folder cannot be
// renamed over: Open says so, rather than the rename after all the work.
TEST_F(SharedFolderTest, AnUnprivilegedWriterIsRefusedAtOpenWhereTheRenameWouldFail) {
    WriteFile("shared/roots", "old");
    ASSERT_EQ(chmod(Path("shared/roots").c_str(), 0666), 0);
    const std::string path = Path("shared/roots");
    EXPECT_TRUE(test::AsOtherUser([&] {
        int error_number = 0;
        return !OutputFile::Open(path, kOrdinaryFile, error_number) && error_number == kForeignFileInSharedFolder;
    }));
    EXPECT_EQ(ReadFile("shared/roots"), "old");
}

// A symbolic link is written through and stays a link, also a relative one
// and one whose target does not exist yet; a hard link is broken by the
// rename: the other name keeps the former content.
TEST_F(OutputFileTest, LinksAreWrittenThroughAndHardLinksKeepTheFormerContent) {
    std::filesystem::create_directory(Path("sub"));
    WriteFile("sub/target", "old");
    ASSERT_EQ(symlink("sub/target", Path("link").c_str()), 0);
    ASSERT_EQ(symlink("../link", Path("sub/link-to-link").c_str()), 0);
    ASSERT_EQ(symlink("sub/new-target", Path("dangling").c_str()), 0);
    WriteFile("first", "shared");
    ASSERT_EQ(link(Path("first").c_str(), Path("second").c_str()), 0);

    EXPECT_EQ(Save(Path("sub/link-to-link"), "through two links").status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("sub/target"), "through two links");
    EXPECT_TRUE(S_ISLNK(Stat("link").st_mode));
    EXPECT_TRUE(S_ISLNK(Stat("sub/link-to-link").st_mode));

    EXPECT_EQ(Save(Path("dangling"), "created").status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("sub/new-target"), "created");
    EXPECT_TRUE(S_ISLNK(Stat("dangling").st_mode));

    EXPECT_EQ(Save(Path("first"), "replaced").status, CommitStatus::kDone);
    EXPECT_EQ(ReadFile("first"), "replaced");
    EXPECT_EQ(ReadFile("second"), "shared");
    EXPECT_EQ(Stat("first").st_nlink, 1u);
}

TEST_F(OutputFileTest, NamesUpToTheFileSystemsLimitWork) {
    for (const std::size_t length : {250u, 255u}) {
        const std::string name(length, 'n');
        EXPECT_EQ(Save(Path(name), "long").status, CommitStatus::kDone) << length;
        EXPECT_EQ(ReadFile(name), "long");
    }
    EXPECT_EQ(Files().size(), 2u);
}

TEST(TemporaryName, StaysHiddenBesideItsTargetAndWithinTheNameLimit) {
    struct Row {
        std::string target;
        std::string expected;
    };
    const Row rows[] = {
        {"out.ct", ".out.ct.42.part"},
        {"dir/out.ct", "dir/.out.ct.42.part"},
        {"/abs/" + std::string(250, 'a'), "/abs/." + std::string(255 - 9, 'a') + ".42.part"},
    };
    for (const Row& row : rows) EXPECT_EQ(TemporaryName(row.target, 42, 255), row.expected);
}

}  // namespace
}  // namespace veltrim::fileio
