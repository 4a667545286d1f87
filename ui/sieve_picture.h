// The live picture of breaking a key: what the factoring reports through its
// progress, over time, drawn with QPainter while it runs.  The factoring
// reports "done of total" in units of the method at work: relations found
// of those needed while the quadratic sieve runs, curves finished of those
// planned for the elliptic curves, and steps without a total for rho.  Each
// run of reports with one total is drawn as a line of its own, and each
// method's start, which the factoring tells as it begins, as a dotted line
// with its name.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <cstddef>
#include <vector>

#include "arith/progress.h"
#include "factor/factorize.h"

namespace veltrim {

// The reports of one factoring, kept as they come from its thread.
class ProgressTrace {
public:
    struct Sample {
        double seconds = 0;  // since the trace began
        std::uint64_t done = 0, total = 0;
    };

    ProgressTrace() : start_(std::chrono::steady_clock::now()) {}

    // When a method of the factoring began.
    struct StageMark {
        double seconds = 0;
        factor::FactorStage stage = factor::FactorStage::kTrialDivision;
    };

    void Record(std::uint64_t done, std::uint64_t total);
    void Begin(factor::FactorStage stage);
    void Finish();
    bool Finished() const;
    std::vector<Sample> Samples() const;
    std::vector<StageMark> Stages() const;

private:
    const std::chrono::steady_clock::time_point start_;
    mutable std::mutex mutex_;
    std::vector<Sample> samples_;
    std::vector<StageMark> stages_;
    double interval_ = 0.01;  // seconds between the samples kept
    bool finished_ = false;
    static constexpr std::size_t kMaxSamples = 2000;
};

// A progress that records each report, and each method as it begins, in a
// trace and passes the reports on; the trace is finished when the work that
// reports to it ends.
class TracedProgress final : public Progress, public factor::StageObserver {
public:
    TracedProgress(ProgressTrace& trace, Progress& inner) : trace_(trace), inner_(inner) {}
    ~TracedProgress() override { trace_.Finish(); }
    TracedProgress(const TracedProgress&) = delete;
    TracedProgress& operator=(const TracedProgress&) = delete;
    bool Report(std::uint64_t done, std::uint64_t total) override {
        trace_.Record(done, total);
        return inner_.Report(done, total);
    }
    void Begin(factor::FactorStage stage) override { trace_.Begin(stage); }

private:
    ProgressTrace& trace_;
    Progress& inner_;
};

class SievePicture : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SievePicture)

public:
    explicit SievePicture(QWidget* parent = nullptr);

    // Draws `trace`, anew as it grows until it is finished.
    void Follow(std::shared_ptr<const ProgressTrace> trace);
    const std::shared_ptr<const ProgressTrace>& Trace() const { return trace_; }

    QSize sizeHint() const override { return {560, 200}; }

    // The name drawn at the start of each method.
    static QString StageName(factor::FactorStage stage);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const ProgressTrace> trace_;
    QTimer timer_;
};

}  // namespace veltrim
