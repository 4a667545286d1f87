// veltrim-mpi-factor: the factoring of `veltrim-cli factor` with its sieve
// spread over the processes of an MPI run.
//
//   mpirun -np K veltrim-mpi-factor [--threads T] N
//
// Every process factors N the same way up to the sieve (trial division and
// rho give the same answers everywhere), but only process 0 runs the
// elliptic curves: the others start sieving at once, and their relations
// wait for process 0's sieve.  Should the curves split N, process 0 goes on
// alone with what is left (its sieve, if one is needed, is of another
// number than theirs), and tells the others to stop.  In the sieve,
// process r of K draws the As of indices r, r + K, r + 2K, ... and the
// others send their relations to process 0 as lines of text (the format of
// factor/relation_file.h), which checks each line as it would a saved one
// and adds it to its own.  Once process 0 has enough it tells the others to
// stop, runs the linear algebra and prints "N: P1 P2 ..." as `veltrim-cli
// factor` does.  Only the first sieve of a factoring is shared: should a
// second composite part need one, process 0 sieves it alone.
//
// Messages: the number sieved and lines (to process 0), stop (from it), and
// a last word from each other process once it has stopped and sent all its
// lines, which process 0 waits for before it ends, so that no send is left
// unmatched.
#include <mpi.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arith/digit_string.h"
#include "arith/progress.h"
#include "factor/factorize.h"
#include "factor/relation_file.h"

namespace {

using veltrim::factor::RelationStore;

constexpr int kLinesTag = 1;
constexpr int kStopTag = 2;
constexpr int kDoneTag = 3;
constexpr int kNumberTag = 4;

// Lines are sent once this many bytes wait and no send is under way.
constexpr std::size_t kSendBytes = std::size_t{1} << 14;
// Damaged lines named one by one; past this many, only counted.
constexpr std::uint64_t kSkippedShown = 10;

// Every MPI call goes through this lock: the sieve's threads save in turn,
// and the progress is asked on another thread.
std::mutex mpi_lock;

// A process other than 0: sends its relations to process 0, and stops when
// told to.
class Helper : public RelationStore, public veltrim::Progress {
public:
    Helper(int rank, int size) : rank_(rank), size_(size) {}

    // Names the number of its sieve to process 0 (stored form), once.
    std::optional<std::string> Begin(const veltrim::DigitString& n, const std::string&) override {
        const std::lock_guard<std::mutex> lock(mpi_lock);
        if (!named_) {
            named_ = true;
            MPI_Send(n.data(), static_cast<int>(n.size()), MPI_CHAR, 0, kNumberTag, MPI_COMM_WORLD);
        }
        return std::nullopt;
    }
    bool NextLine(std::string&) override { return false; }
    void Skipped(std::uint64_t, const std::string&) override {}
    void Refused(const std::string&) override {}
    void Resumed(std::uint64_t, std::uint64_t) override {}
    void Save(std::string_view lines) override {
        const std::lock_guard<std::mutex> lock(mpi_lock);
        waiting_ += lines;
        if (waiting_.size() >= kSendBytes && SendDone()) Send();
    }
    std::uint64_t share() const override { return static_cast<std::uint64_t>(rank_); }
    std::uint64_t shares() const override { return static_cast<std::uint64_t>(size_); }

    bool Report(std::uint64_t, std::uint64_t) override {
        const std::lock_guard<std::mutex> lock(mpi_lock);
        if (!stopped_) {
            int flag = 0;
            MPI_Iprobe(0, kStopTag, MPI_COMM_WORLD, &flag, MPI_STATUS_IGNORE);
            if (flag != 0) {
                MPI_Recv(nullptr, 0, MPI_CHAR, 0, kStopTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
                stopped_ = true;
            }
        }
        return !stopped_;
    }

    // Sends what is left and the last word, and waits for the stop.
    void Finish() {
        const std::lock_guard<std::mutex> lock(mpi_lock);
        if (in_flight_) MPI_Wait(&request_, MPI_STATUS_IGNORE);
        in_flight_ = false;
        if (!waiting_.empty()) {
            MPI_Send(waiting_.data(), static_cast<int>(waiting_.size()), MPI_CHAR, 0, kLinesTag, MPI_COMM_WORLD);
        }
        MPI_Send(nullptr, 0, MPI_CHAR, 0, kDoneTag, MPI_COMM_WORLD);
        if (!stopped_) MPI_Recv(nullptr, 0, MPI_CHAR, 0, kStopTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    }

private:
    bool SendDone() {
        if (!in_flight_) return true;
        int done = 0;
        MPI_Test(&request_, &done, MPI_STATUS_IGNORE);
        in_flight_ = done == 0;
        return done != 0;
    }
    void Send() {
        sending_.swap(waiting_);
        waiting_.clear();
        MPI_Isend(sending_.data(), static_cast<int>(sending_.size()), MPI_CHAR, 0, kLinesTag, MPI_COMM_WORLD,
                  &request_);
        in_flight_ = true;
    }

    int rank_, size_;
    std::string waiting_, sending_;
    MPI_Request request_ = MPI_REQUEST_NULL;
    bool in_flight_ = false;
    bool stopped_ = false;
    bool named_ = false;
};

// Process 0: takes in the others' lines while it sieves its own share.
class Gatherer : public RelationStore {
public:
    explicit Gatherer(int size) : size_(size) {}

    std::optional<std::string> Begin(const veltrim::DigitString& n, const std::string&) override {
        // Only the first sieve is shared, and only when it is of the number
        // the others sieve: the curves, which they leave out, may have
        // split it first.  The others name their number as they begin, and
        // they begin whenever this process does.
        if (++sieves_ == 1 && size_ > 1) {
            while (helpers_number_.empty()) Receive(true);
            if (helpers_number_ != n) sieves_ = 2;
        }
        if (sieves_ > 1) {
            StopHelpers();
            received_.clear();
            at_ = 0;
        }
        return std::nullopt;
    }
    bool NextLine(std::string& line) override {
        for (;;) {
            const std::size_t end = received_.find('\n', at_);
            if (end != std::string::npos) {
                line.assign(received_, at_, end - at_);
                at_ = end + 1;
                return true;
            }
            received_.erase(0, at_);
            at_ = 0;
            if (sieves_ > 1 || !Receive(false)) return false;
        }
    }
    void Skipped(std::uint64_t line, const std::string& reason) override {
        if (++skipped_ <= kSkippedShown) {
            std::cerr << "veltrim-mpi-factor: line " << line << " from the other processes skipped: " << reason << "\n";
        }
    }
    void Refused(const std::string&) override {}
    void Resumed(std::uint64_t, std::uint64_t) override {}
    void Save(std::string_view) override {}  // its own relations are in its sieve already
    std::uint64_t share() const override { return 0; }
    std::uint64_t shares() const override { return static_cast<std::uint64_t>(size_); }

    // Tells the others to stop (once), and takes in all they send until
    // each has said its last word.
    void Finish() {
        StopHelpers();
        while (done_ < size_ - 1) Receive(true);
    }

private:
    void StopHelpers() {
        if (stopped_) return;
        stopped_ = true;
        const std::lock_guard<std::mutex> lock(mpi_lock);
        for (int rank = 1; rank < size_; ++rank) MPI_Send(nullptr, 0, MPI_CHAR, rank, kStopTag, MPI_COMM_WORLD);
    }
    // Takes in one message (waiting for it when `wait`): lines go to the
    // text received, unless the sharing is over.  False when none came.
    bool Receive(bool wait) {
        const std::lock_guard<std::mutex> lock(mpi_lock);
        MPI_Status status;
        int flag = 1;
        if (wait) {
            MPI_Probe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &status);
        } else {
            MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status);
        }
        if (flag == 0) return false;
        int count = 0;
        MPI_Get_count(&status, MPI_CHAR, &count);
        std::string text(static_cast<std::size_t>(count), '\0');
        MPI_Recv(text.data(), count, MPI_CHAR, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        if (status.MPI_TAG == kDoneTag) ++done_;
        if (status.MPI_TAG == kNumberTag) helpers_number_ = text;
        if (status.MPI_TAG == kLinesTag && sieves_ <= 1) received_ += text;
        return true;
    }

    int size_;
    veltrim::DigitString helpers_number_;  // the number the others sieve, once named
    int sieves_ = 0;
    int done_ = 0;  // the others that have said their last word
    bool stopped_ = false;
    std::uint64_t skipped_ = 0;
    std::string received_;
    std::size_t at_ = 0;
};

int Usage(int rank, const std::string& message) {
    if (rank == 0) std::cerr << "veltrim-mpi-factor: " << message << "\nUsage: mpirun -np K veltrim-mpi-factor [--threads T] N\n";
    return 2;
}

int Run(int rank, int size, const std::vector<std::string>& args) {
    veltrim::factor::FactorOptions options;
    std::string number;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--threads" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            int threads = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
            if (error != std::errc() || end != value.data() + value.size() || threads < 1 || threads > 256) {
                return Usage(rank, "the thread count must be a whole number from 1 to 256");
            }
            options.threads = threads;
        } else if (number.empty() && !args[i].starts_with("-")) {
            number = args[i];
        } else {
            return Usage(rank, "unexpected argument '" + args[i] + "'");
        }
    }
    const std::optional<veltrim::DigitString> n = veltrim::factor::ReadTypedNumber(number);
    if (!n) return Usage(rank, number.empty() ? "the number is missing" : "'" + number + "' is not a whole number");

    if (rank != 0) {
        Helper helper(rank, size);
        options.relations = &helper;
        options.progress = &helper;
        options.elliptic_curves = false;
        veltrim::factor::Factorize(*n, options);
        helper.Finish();
        return 0;
    }
    Gatherer gatherer(size);
    options.relations = &gatherer;
    const veltrim::factor::Factorization f = veltrim::factor::Factorize(*n, options);
    gatherer.Finish();
    if (f.status != veltrim::factor::FactorStatus::kFactored) {
        std::cerr << "veltrim-mpi-factor: '" << number << "': " << veltrim::factor::Describe(f.status) << "\n";
        return 1;
    }
    std::string line = veltrim::ReverseText(*n) + ":";
    for (const veltrim::factor::PrimeFactor& p : f.factors) {
        line += ' ';
        line += veltrim::ReverseText(p.prime);
    }
    std::cout << line << "\n" << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_SERIALIZED, &provided);
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    int status = 0;
    if (provided < MPI_THREAD_SERIALIZED) {
        if (rank == 0) std::cerr << "veltrim-mpi-factor: this MPI library cannot be called from the sieve's threads\n";
        status = 1;
    } else {
        status = Run(rank, size, std::vector<std::string>(argv + 1, argv + argc));
    }
    MPI_Finalize();
    return status;
}
