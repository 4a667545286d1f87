/*
 * Gathers each thread's batch under one mutex. Full relations with a new y go straight into the
 * list, and partials with a new y go to the large-prime graph. TakeRelations moves the list out
 * and resets the graph, the y hashes and the As.
 */
#include "factor/relation_collector.h"

namespace veltrim::factor {

void Collector::Add(Batch& batch) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Found& full : batch.fulls) {
        if (!IsNew(full.y)) continue;
        relations_.AddY(full.y);
        relations_.AddFactors(batch.FactorsOf(full));
        relations_.Close();
    }
    for (const Found& partial : batch.partials) {
        if (IsNew(partial.y)) graph_.Add(partial.large1, partial.large2, partial.y, batch.FactorsOf(partial), relations_);
    }
    batch.clear();
    // Checked after each whole batch, so the count can pass needed_ by up to one batch; the flag
    // is set here and never cleared.
    if (relations_.size() >= needed_) done_.store(true);
}

RelationList Collector::TakeRelations() {
    std::lock_guard<std::mutex> lock(mutex_);
    RelationList taken = std::move(relations_);
    graph_ = LargePrimeGraph();
    seen_ys_ = WordTable();
    used_a_ = {};
    return taken;
}

bool Collector::IsNew(const Wide& y) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (u64 word : y.w) hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull + (hash >> 29);
    if (hash == 0) hash = 1;  // 0 marks a free slot
    return seen_ys_.FindOrInsert(hash, 0).second;
}

}  // namespace veltrim::factor
