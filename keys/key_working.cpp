/*
 * Keeps the working of one key creation as the KeyObserver calls arrive, and completes it with the
 * private-exponent table once the key exists. attempts_ grows by one entry per attempt. search_
 * points at the p or q record of the last attempt, and current_ gathers the bases of the candidate
 * under test. A failed round files that candidate as rejected at once. A candidate that passed
 * every round is filed only by the next call: as rejected when another candidate follows, as
 * accepted otherwise.
 */
#include "keys/key_working.h"

#include <cassert>

namespace veltrim {
namespace {

// The smallest prime below 100 that divides n (n itself excluded), or 0.
int SmallFactor(const DigitString& n) {
    for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}) {
        const DigitString divisor = ReverseText(std::to_string(p));
        // The check n != divisor keeps a prime candidate such as 7 from naming itself. For 91, 2,
        // 3 and 5 fail and 7 is returned.
        if (n != divisor && DivideWithRemainder(n, divisor).remainder == "0") return p;
    }
    return 0;
}

}  // namespace

void KeyWorkingRecorder::AttemptBegun(std::int64_t reading, std::uint32_t seed, const DigitString& candidate1,
                                      const DigitString& candidate2) {
    // The candidate is filed before search_ is cleared, and search_ is cleared before push_back,
    // which may move the attempts and leave the old pointer dangling.
    CloseCandidate();
    search_ = nullptr;
    AttemptWorking attempt;
    attempt.reading = reading;
    attempt.seed = seed;
    attempt.candidate1 = candidate1;
    attempt.candidate2 = candidate2;
    attempts_.push_back(std::move(attempt));
}

void KeyWorkingRecorder::SearchBegun(int which, std::int64_t reading, std::uint32_t seed, const DigitString& start) {
    assert(!attempts_.empty());
    CloseCandidate();
    search_ = which == 0 ? &attempts_.back().p : &attempts_.back().q;
    search_->reading = reading;
    search_->seed = seed;
    search_->start = start;
}

void KeyWorkingRecorder::AttemptAbandoned(const DigitString& phi) {
    CloseCandidate();
    search_ = nullptr;
    attempts_.back().abandoned = true;
    attempts_.back().abandoned_phi = phi;
}

void KeyWorkingRecorder::Round(const DigitString& candidate, int base, bool passed) {
    // Key creation begins every search before its rounds; a round outside
    // one (a search run on its own) is not part of a key's working.
    if (search_ == nullptr) return;
    if (candidate != current_.value) {
        // A candidate that passed every round and still was not taken: the
        // search went on past a q equal to p.
        if (!current_.value.empty()) {
            ++search_->rejected;
            if (search_->sample.size() < PrimeSearchWorking::kSampleSize) search_->sample.push_back(current_);
        }
        current_ = {candidate, {}, true};
    }
    current_.bases.push_back(base);
    if (passed) return;
    ++search_->rejected;
    // Rounds count from 0 here: a candidate failing its first base adds to rejected_in_round[0],
    // and one failing its third adds to [2].
    const std::size_t round = current_.bases.size() - 1;
    if (round < search_->rejected_in_round.size()) ++search_->rejected_in_round[round];
    current_.passed = false;
    if (search_->sample.size() < PrimeSearchWorking::kSampleSize) {
        // The trial division runs only for candidates kept in the sample, so its cost stops once
        // the sample is full.
        current_.small_factor = SmallFactor(current_.value);
        search_->sample.push_back(std::move(current_));
    }
    // Clearing current_ keeps the next candidate's first round from filing this failed one a
    // second time as a passed one.
    current_ = {};
}

void KeyWorkingRecorder::CloseCandidate() {
    // A candidate still held here passed all its rounds, since a failing round already cleared
    // current_, so it is the search's accepted prime.
    if (search_ != nullptr && !current_.value.empty()) search_->accepted = std::move(current_);
    current_ = {};
}

KeyWorking KeyWorkingRecorder::Finish(const KeyPair& key) {
    CloseCandidate();
    search_ = nullptr;
    KeyWorking working = PrivateExponentWorking(key.p, key.q, key.e, key.d);
    working.attempts = std::move(attempts_);
    attempts_.clear();
    return working;
}

KeyCreation CreateKeyPairWithWorking(int digits1, int digits2, KeyClock& clock, Progress* progress,
                                     KeyWorking& working) {
    KeyWorkingRecorder recorder;
    KeyCreation creation = CreateKeyPair(digits1, digits2, clock, progress, &recorder);
    if (creation.status == KeyStatus::kCreated) working = recorder.Finish(creation.key);
    return creation;
}

KeyWorking PrivateExponentWorking(const DigitString& p, const DigitString& q, const DigitString& e,
                                  const DigitString& d) {
    KeyWorking working;
    working.n = MultiplyDigits(p, q);
    working.p_minus_1 = SubtractDigits(p, "1");
    working.q_minus_1 = SubtractDigits(q, "1");
    working.phi = MultiplyDigits(working.p_minus_1, working.q_minus_1);
    // Trailing '0' characters are high zeros in stored form; at least one digit is kept, so a zero
    // stays 0.
    for (DigitString* x : {&working.n, &working.phi}) {
        while (x->size() > 1 && x->back() == '0') x->pop_back();
    }
    // The table is built only when phi exceeds 1; otherwise table stays default and table_gives_d
    // stays false.
    if (IsLess("1", working.phi) == 1) {
        working.table = MakeInverseTable(e, working.phi);
        working.table_gives_d = working.table.invertible && working.table.inverse == d;
    }
    return working;
}

}  // namespace veltrim
