// What veltrim-cli does to the files it writes at the awkward moments: an
// interrupt after the input ended, during the flush, a second interrupt; a
// target refused before any input is read; an operand file that is no number;
// standard output that cannot be written.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <thread>

#include "cli/files.h"
#include "cli/interrupts.h"
#include "cli_fixture.h"
#include "tests/support/other_user.h"

namespace veltrim::cli {
namespace {

// Input whose end comes together with an interrupt, as when Ctrl-C kills
// the producer of a pipe and the program in the same moment.
class InputEndedByAnInterrupt : public InputStream {
public:
    InputEndedByAnInterrupt(std::string bytes, std::atomic<bool>& stop) : bytes_(std::move(bytes)), stop_(stop) {}

    std::optional<std::size_t> Read(std::span<char> buffer) override {
        const std::size_t count = std::min(buffer.size(), bytes_.size() - given_);
        if (count == 0) stop_.store(true);
        std::copy_n(bytes_.data() + given_, count, buffer.data());
        given_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::atomic<bool>& stop_;
    std::size_t given_ = 0;
};

// A stream whose writes all fail, like standard output on a full disk.
class FullDevice : public OutputStream {
    bool Put(std::string_view) override { return false; }
};

// Input that notes whether it was read at all.
class WatchedInput : public InputStream {
public:
    explicit WatchedInput(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override {
        read_ = true;
        const std::size_t count = std::min(buffer.size(), bytes_.size() - given_);
        std::copy_n(bytes_.data() + given_, count, buffer.data());
        given_ += count;
        return count;
    }
    bool read() const { return read_; }

private:
    std::string bytes_;
    std::size_t given_ = 0;
    bool read_ = false;
};

class OutputSafetyTest : public CliTest {
protected:
    // Runs with `input` as standard input and `stop` as the interrupt flag.
    Outcome RunWith(std::vector<std::string> args, InputStream& input, RunOptions options = {}) const {
        for (std::string& arg : args) {
            if (const std::size_t at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir_.string());
        }
        StringOutput out, err;
        const int status = cli::Run(args, input, out, err, options);
        return {status, out.str(), err.str()};
    }
    std::string Interrupted(const std::string& command) const {
        return "veltrim-cli: " + command + ": interrupted; '" + Path("out") + "' left as it was\n";
    }
};

TEST_F(OutputSafetyTest, AnInterruptThatEndsTheInputLeavesTheFormerFile) {
    struct Row {
        std::string command;
        std::string input;
    };
    const Row rows[] = {
        {"encrypt", ""},                          // Ctrl-C before any byte came
        {"encrypt", std::string(65536, 'x')},     // after exactly one whole piece
        {"decrypt", "574138"},                    // a cipher text cut at a record's end
        {"decrypt", "57413"},                     // cut inside a record: the stop, not a cut-off text
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command + " of " + std::to_string(row.input.size()) + " bytes");
        WriteFile("out", "OLD");
        std::atomic<bool> stop{false};
        InputEndedByAnInterrupt input(row.input, stop);
        RunOptions options;
        options.interrupted = &stop;
        const std::string exponent = row.command == "encrypt" ? "-e" : "-d";
        const std::string value = row.command == "encrypt" ? "13" : "237";
        const Outcome outcome = RunWith({row.command, exponent, value, "-n", "667", "-o", "{dir}/out"}, input, options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, Interrupted(row.command));
        EXPECT_EQ(ReadFile("out"), "OLD");
        EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    }
}

// A cipher text from a FIFO whose writer is stopped by the same interrupt.
TEST_F(OutputSafetyTest, AnInterruptWhileDecryptingFromAFifoLeavesTheFormerFile) {
    WriteFile("out", "OLD");
    ASSERT_EQ(mkfifo(Path("cipher").c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const int fd = open(Path("cipher").c_str(), O_WRONLY);
        EXPECT_EQ(write(fd, "574138", 6), 6);
        stop.store(true);
        close(fd);
    });
    RunOptions options;
    options.interrupted = &stop;
    StringInput unused;
    const Outcome outcome =
        RunWith({"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/out", "{dir}/cipher"}, unused, options);
    writer.join();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, Interrupted("decrypt"));
    EXPECT_EQ(ReadFile("out"), "OLD");
}

// An interrupt while the input, a FIFO with no writer yet, is being opened:
// the open is cut short, and the stop is what the message names.
TEST_F(OutputSafetyTest, AnInterruptWhileOpeningTheInputSaysInterrupted) {
    WriteFile("out", "OLD");
    ASSERT_EQ(mkfifo(Path("cipher").c_str(), 0600), 0);
    struct sigaction action {}, former {};
    action.sa_handler = [](int) {};  // no SA_RESTART: the blocked open returns EINTR
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &former), 0);
    std::atomic<bool> stop{false}, done{false};
    const pthread_t reader = pthread_self();
    std::thread interrupter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.store(true);
        while (!done.load()) {
            pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    RunOptions options;
    options.interrupted = &stop;
    StringInput unused;
    const Outcome outcome =
        RunWith({"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/out", "{dir}/cipher"}, unused, options);
    done.store(true);
    interrupter.join();
    sigaction(SIGUSR1, &former, nullptr);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, Interrupted("decrypt"));
    EXPECT_EQ(ReadFile("out"), "OLD");
}

TEST_F(OutputSafetyTest, AnInterruptDuringTheFinalFlushLeavesTheFormerFile) {
    for (const std::string command : {"encrypt", "keygen"}) {
        SCOPED_TRACE(command);
        WriteFile("out", "OLD");
        std::atomic<bool> stop{false};
        RunOptions options;
        options.interrupted = &stop;
        options.seams.sync = [&](int fd) {
            stop.store(true);
            return fsync(fd);
        };
        StringInput input("Hi");
        const Outcome outcome =
            command == "encrypt"
                ? RunWith({"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/out"}, input, options)
                : RunWith({"keygen", "--seed", "5", "--digits", "3", "3", "--key-file", "{dir}/out"}, input, options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, Interrupted(command));
        EXPECT_EQ(ReadFile("out"), "OLD");
        EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    }
}

// A full disk met while the output is written beside the work: the work
// stops soon after, with the reason, and the former file stays.
TEST_F(OutputSafetyTest, AFullDiskStopsTheWorkAndLeavesTheFormerFile) {
    const std::string record = Cli({"encrypt", "-e", "13", "-n", "667"}, "x").out;
    ASSERT_FALSE(record.empty());
    for (const std::string command : {"encrypt", "decrypt"}) {
        SCOPED_TRACE(command);
        WriteFile("out", "OLD");
        RunOptions options;
        options.seams.write = [](int, const char*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        std::string bytes = command == "encrypt" ? "x" : record;  // 32 MB or more of plain bytes or cipher text
        while (bytes.size() < (std::size_t{32} << 20)) bytes += bytes;
        StringInput input(bytes);
        const std::string exponent = command == "encrypt" ? "-e" : "-d";
        const std::string value = command == "encrypt" ? "13" : "237";
        const Outcome outcome = RunWith({command, exponent, value, "-n", "667", "-o", "{dir}/out"}, input, options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err,
                  "veltrim-cli: " + command + ": cannot write '" + Path("out") + "': No space left on device\n");
        EXPECT_EQ(ReadFile("out"), "OLD");
        EXPECT_EQ(Files(), std::vector<std::string>{"out"});
        EXPECT_LT(input.consumed(), bytes.size()) << "the input was read to its end";
    }
}

using OutputSafetyDeathTest = OutputSafetyTest;

// The first interrupt asks the work to stop; a second one ends the process
// at once, but not before the temporary file is gone.
TEST_F(OutputSafetyDeathTest, ASecondInterruptEndsTheProcessAndLeavesNoTemporaryFile) {
    WriteFile("out", "OLD");
    for (const int signal_number : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                std::atomic<bool> stop{false};
                CatchInterrupts(stop);
                StringOutput unused;
                std::string error;
                std::optional<Destination> file = Destination::Open(Path("out"), unused, fileio::kOrdinaryFile, error);
                file->Write("partial");
                raise(signal_number);
                if (!stop.load() || Files().size() != 2) std::_Exit(3);  // not stopped, or no temporary file
                raise(signal_number);
                std::_Exit(4);
            },
            ::testing::KilledBySignal(signal_number), "");
        EXPECT_EQ(ReadFile("out"), "OLD");
        EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    }
}

// A target that cannot be written is refused before a byte of input is read
// (or, for keygen, before a key is made).
TEST_F(OutputSafetyTest, AnUnusableTargetIsRefusedBeforeAnyWork) {
    std::filesystem::create_directory(Path("folder"));
    for (const std::string target : {"folder", "missing/out"}) {
        SCOPED_TRACE(target);
        StringInput input(std::string(100000, 'x'));
        const Outcome encrypted = RunWith({"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/" + target}, input);
        EXPECT_EQ(encrypted.status, 1);
        EXPECT_EQ(input.consumed(), 0u);
        const std::string reason = target == "folder" ? "Is a directory" : "No such file or directory";
        EXPECT_EQ(encrypted.err, "veltrim-cli: encrypt: cannot write '" + Path(target) + "': " + reason + "\n");
        const Outcome keygen = Cli({"keygen", "--seed", "1", "--key-file", "{dir}/" + target});
        EXPECT_EQ(keygen.status, 1);
        EXPECT_EQ(keygen.out, "");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"folder"});
}

// Devices and FIFOs are written to, never replaced by a regular file.
TEST_F(OutputSafetyTest, ANullDeviceStaysADevice) {
    ASSERT_EQ(symlink("/dev/null", Path("null").c_str()), 0);
    WriteFile("plain", "hi");
    EXPECT_EQ(Cli({"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/null", "{dir}/plain"}).status, 0);
    struct stat info {};
    ASSERT_EQ(stat(Path("null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(Files(), (std::vector<std::string>{"null", "plain"}));
}

// Replacing a file keeps its mode: a decrypted secret stays private.
TEST_F(OutputSafetyTest, ADecryptedFileReplacingAPrivateOneStaysPrivate) {
    const mode_t before = umask(000);
    WriteFile("letter.ct", "574138");
    WriteFile("s.txt", "secret");
    chmod(Path("s.txt").c_str(), 0600);
    EXPECT_EQ(Cli({"decrypt", "-d", "237", "-n", "667", "-o", "{dir}/s.txt", "{dir}/letter.ct"}).status, 0);
    EXPECT_EQ(ReadFile("s.txt"), "Hi");
    EXPECT_EQ(Mode("s.txt"), 0600u);
    umask(before);
}

TEST_F(OutputSafetyTest, ALongNameIsWritten) {
    const std::string name(250, 'n');
    StringInput input("Hi");
    EXPECT_EQ(RunWith({"encrypt", "-e", "13", "-n", "667", "-o", "{dir}/" + name}, input).status, 0);
    EXPECT_EQ(ReadFile(name), "574138");
    EXPECT_EQ(Files(), std::vector<std::string>{name});
}

// An operand file that is no number is refused at its first piece, with
// memory to match, however large it is.
TEST_F(OutputSafetyTest, AnOperandFileIsRefusedAtItsFirstPieceThatIsNoNumber) {
    const int huge = open(Path("huge").c_str(), O_WRONLY | O_CREAT, 0600);  // sparse: "12" and 3 GiB of NULs
    ASSERT_EQ(write(huge, "12", 2), 2);
    ASSERT_EQ(ftruncate(huge, off_t{3} << 30), 0);
    close(huge);
    const int too_large = open(Path("too-large").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(ftruncate(too_large, (off_t{1} << 32) + 1), 0);
    close(too_large);

    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const std::string refused = " holds something other than the digits 0-9\n";
    const Outcome zeros = Cli({"calc", "@/dev/zero", "+", "1"});
    EXPECT_EQ(zeros.err, "veltrim-cli: calc: the first operand (from '/dev/zero')" + refused);
    const Outcome sparse = Cli({"calc", "1", "+", "@{dir}/huge"});
    EXPECT_EQ(sparse.err, "veltrim-cli: calc: the second operand (from '" + Path("huge") + "')" + refused);
    // The first operand is refused first, as the calculator does.
    const Outcome both = Cli({"calc", "1 2", "+", "@{dir}/huge"});
    EXPECT_EQ(both.err, "veltrim-cli: calc: the first operand" + refused);
    const Outcome large = Cli({"calc", "@{dir}/too-large", "+", "1"});
    EXPECT_EQ(large.err, "veltrim-cli: calc: '" + Path("too-large") + "' is too large (more than 4294967296 bytes)\n");
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024);  // kilobytes
}

TEST_F(OutputSafetyTest, HelpAndVersionReportAStandardOutputThatCannotBeWritten) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--version"}, {"encrypt", "--help"}}) {
        SCOPED_TRACE(args.back());
        FullDevice out;
        StringInput in;
        StringOutput err;
        EXPECT_EQ(cli::Run(args, in, out, err), 1);
        EXPECT_NE(err.str().find("cannot write standard output"), std::string::npos);
    }
}

// In a shared folder (sticky, writable by all, like /tmp) another user made
// the key file's and the decrypted file's names first, to read what root
// writes there.  Both are refused before any input is read or key made, and
// nothing there changes.
TEST_F(OutputSafetyTest, AnotherUsersNamesInASharedFolderAreRefusedBeforeAnyWork) {
    if (const std::string why = test::NoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    std::filesystem::create_directory(Path("shared"));
    ASSERT_EQ(chmod(Path("shared").c_str(), 01777), 0);
    const std::string key = Path("shared/root.key"), plain = Path("shared/plain.out"), link = Path("shared/link");
    const std::string elsewhere = Path("elsewhere");
    ASSERT_TRUE(test::AsOtherUser([&] {
        bool made = true;
        for (const std::string& name : {key, plain}) {
            const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            made = made && fd >= 0 && write(fd, "B's", 3) == 3 && close(fd) == 0;
        }
        return made && symlink(elsewhere.c_str(), link.c_str()) == 0;
    }));
    const std::string foreign =
        "it belongs to another user, in a shared folder (sticky and writable by others, like /tmp): not replaced, "
        "so that what is written stays yours\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"keygen", "--seed", "5", "--digits", "3", "3", "--key-file", key},
         "veltrim-cli: keygen: cannot write '" + key + "': " + foreign},
        {{"decrypt", "-d", "237", "-n", "667", "-o", plain}, "veltrim-cli: decrypt: cannot write '" + plain + "': " + foreign},
        {{"encrypt", "-e", "13", "-n", "667", "-o", link},
         "veltrim-cli: encrypt: cannot write '" + link + "': a symbolic link of another user, in a shared folder "
         "(sticky and writable by others, like /tmp): not followed, so that what is written cannot be sent elsewhere\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0]);
        WatchedInput input("574138");
        const Outcome outcome = RunWith(row.args, input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");  // no key printed either
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_FALSE(input.read());
    }
    EXPECT_EQ(ReadFile("shared/root.key"), "B's");
    EXPECT_EQ(ReadFile("shared/plain.out"), "B's");
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("shared")), {}), 3);
}

}  // namespace
}  // namespace veltrim::cli
