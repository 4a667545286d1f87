// What the core tests share: the key the cipher core makes of typed
// numbers, and progress callbacks that keep every report and stop the work
// when told to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "arith/progress.h"
#include "cipher/cipher_key.h"

namespace veltrim::test {

// The key of the typed numbers; throws std::bad_optional_access when the
// cipher core refuses them.
inline CipherKey Key(std::string_view exponent, std::string_view modulus, Direction direction) {
    return CheckKey(exponent, modulus, direction).key.value();
}

// Keeps every report, done and total, and answers true to the first
// `answers` reports, false to every one after.
class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(std::size_t answers = std::numeric_limits<std::size_t>::max()) : answers_(answers) {}

    bool Report(std::uint64_t done, std::uint64_t total) override {
        reports.emplace_back(done, total);
        return reports.size() <= answers_;
    }

    // The done counts of the reports, in order.
    std::vector<std::uint64_t> Dones() const {
        std::vector<std::uint64_t> dones;
        for (const auto& report : reports) dones.push_back(report.first);
        return dones;
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;  // done, total

private:
    std::size_t answers_;
};

// Stops the work at its `report`-th report (counted from 1): answers true
// to the ones before, false from there on.
class StopAfter final : public RecordingProgress {
public:
    explicit StopAfter(std::size_t report) : RecordingProgress(report - 1) {}
};

}  // namespace veltrim::test
