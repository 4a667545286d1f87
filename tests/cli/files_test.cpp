// Output files appear whole or not at all; inputs report what is wrong.
#include "cli/files.h"

#include <sys/stat.h>

#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

// Each test gets its own fresh folder from the fixture, so Files() lists only what the test and
// the code under test left in it.
class FilesTest : public CliTest {};

// Writes go somewhere other than "out" until Commit, which then puts all of them in place;
// afterwards the folder holds nothing but "out".
TEST_F(FilesTest, CommitReplacesTheFileAndLeavesNoTemporary) {
    WriteFile("out", "old");
    StringOutput unused;
    std::string error;
    std::optional<Destination> file = Destination::Open(Path("out"), unused, fileio::kOrdinaryFile, error);
    ASSERT_TRUE(file) << error;
    file->Write("new ");
    file->Write(std::string(200000, 'x'));  // larger than the write buffer
    file->Write("end");
    EXPECT_EQ(ReadFile("out"), "old");  // untouched until the commit
    ASSERT_EQ(file->Commit(error), fileio::CommitStatus::kDone) << error;
    EXPECT_EQ(ReadFile("out"), "new " + std::string(200000, 'x') + "end");
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
}

// Leaving the block destroys the Destination without a Commit; neither its bytes nor any other
// file may remain.
TEST_F(FilesTest, ADestinationDroppedWithoutCommitChangesNothing) {
    WriteFile("out", "old");
    {
        StringOutput unused;
        std::string error;
        std::optional<Destination> file = Destination::Open(Path("out"), unused, fileio::kOrdinaryFile, error);
        ASSERT_TRUE(file);
        file->Write(std::string(100000, 'y'));
    }
    EXPECT_EQ(ReadFile("out"), "old");
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
}

// Open itself fails, returning no Destination, so a directory is caught before any byte is
// written.
TEST_F(FilesTest, AFolderIsRefusedWhenOpenedAndNamedInTheMessage) {
    std::filesystem::create_directory(Path("taken"));
    StringOutput unused;
    std::string error;
    EXPECT_FALSE(Destination::Open(Path("taken"), unused, fileio::kOrdinaryFile, error));
    EXPECT_EQ(error, "cannot write '" + Path("taken") + "': Is a directory");
    EXPECT_EQ(Files(), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, NewFilesTakeTheModeAskedForUnderTheUmask) {
    // The umask is fixed at 022 so that the expected modes are predictable: 0644 for an ordinary
    // file and 0600 for an owner-only one. The former umask is restored afterwards.
    const mode_t umask_before = umask(022);
    StringOutput unused;
    std::string error;
    for (const auto& [name, modes, expected] :
         {std::tuple{"plain", fileio::kOrdinaryFile, 0644}, std::tuple{"key", fileio::kOwnerOnlyFile, 0600}}) {
        std::optional<Destination> file = Destination::Open(Path(name), unused, modes, error);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->Commit(error), fileio::CommitStatus::kDone);
        EXPECT_EQ(Mode(name), static_cast<mode_t>(expected)) << name;
    }
    umask(umask_before);
}

TEST_F(FilesTest, DashMeansTheStandardStreams) {
    StringOutput out;
    std::string error;
    // "-" sends the bytes to the given stream rather than to a file, so the folder stays empty.
    std::optional<Destination> file = Destination::Open("-", out, fileio::kOrdinaryFile, error);
    ASSERT_TRUE(file);
    file->Write("abc");
    ASSERT_EQ(file->Commit(error), fileio::CommitStatus::kDone);
    EXPECT_EQ(out.str(), "abc");
    EXPECT_EQ(Files(), std::vector<std::string>{});

    StringInput in("xyz");
    // "-" reads from the given input: three bytes fill only part of the eight-byte buffer, and the
    // size is reported as 0.
    std::optional<Source> source = Source::Open("-", in, error);
    ASSERT_TRUE(source);
    std::string buffer(8, '\0');
    EXPECT_EQ(source->Read(buffer, error), 3u);
    EXPECT_EQ(source->size(), 0u);  // unknown
}

TEST_F(FilesTest, ReadWholeFileRefusesFilesOverItsLimit) {
    WriteFile("big", std::string(100, '1'));
    std::string error;
    // The limit is inclusive: a 100-byte file passes a limit of 100 but fails a limit of 99.
    EXPECT_EQ(ReadWholeFile(Path("big"), 100, error), std::string(100, '1'));
    EXPECT_EQ(ReadWholeFile(Path("big"), 99, error), std::nullopt);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
    std::string expected = "'";
    expected += Path("big");
    expected += "' is too large (more than 99 bytes)";
    EXPECT_EQ(error, expected);
}

}  // namespace
}  // namespace veltrim::cli
