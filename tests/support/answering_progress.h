// A progress for the tests of work that is stopped from outside (a file
// read or committed, an interrupt): it keeps every report and answers what
// `go_on` says at that moment.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "arith/progress.h"

namespace veltrim::test {

class AnsweringProgress final : public Progress {
public:
    explicit AnsweringProgress(std::function<bool()> go_on) : go_on_(std::move(go_on)) {}

    bool Report(std::uint64_t done, std::uint64_t total) override {
        reports.emplace_back(done, total);
        return go_on_();
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;  // done, total

private:
    std::function<bool()> go_on_;
};

}  // namespace veltrim::test
