// Runs veltrim-cli in-process over captured streams, in a fresh folder of
// its own for the files a test reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/run.h"
#include "tests/support/folder_test.h"

namespace veltrim::cli {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// One command-line run and what it must give: its arguments (with "{dir}"),
// what standard input holds, the exit status, standard output and standard
// error, exactly.
struct CliRow {
    CliRow(std::vector<std::string> args, int status, std::string out, std::string err)
        : CliRow(std::move(args), "", status, std::move(out), std::move(err)) {}
    CliRow(std::vector<std::string> args, std::string input, int status, std::string out, std::string err)
        : args(std::move(args)), input(std::move(input)), status(status), out(std::move(out)), err(std::move(err)) {}

    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

class CliTest : public test::FolderTest {
protected:
    // Runs the arguments; "{dir}" in an argument stands for the test's folder.
    Outcome Cli(std::vector<std::string> args, const std::string& input = "", const RunOptions& options = {}) const {
        for (std::string& arg : args) {
            if (const std::size_t at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir_.string());
        }
        StringInput in(input);
        StringOutput out, err;
        const int status = cli::Run(args, in, out, err, options);
        return {status, out.str(), err.str()};
    }

    // Runs each row and checks all three of its results.
    void Check(const std::vector<CliRow>& rows) const {
        for (const CliRow& row : rows) {
            std::string joined;
            for (const std::string& arg : row.args) joined += "[" + arg + "]";
            SCOPED_TRACE(row.input.empty() ? joined : joined + " < " + row.input);
            const Outcome outcome = Cli(row.args, row.input);
            EXPECT_EQ(outcome.status, row.status);
            EXPECT_EQ(outcome.out, row.out);
            EXPECT_EQ(outcome.err, row.err);
        }
    }

    mode_t Mode(const std::string& name) const {
        struct stat info {};
        stat(Path(name).c_str(), &info);
        return info.st_mode & 0777;
    }
};

}  // namespace veltrim::cli
