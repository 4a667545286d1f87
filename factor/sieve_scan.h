// Scans of one block of the quadratic sieve: the positions whose sum of
// logs reached the threshold (their top bit set), and the bucket entries
// that fall on them.  Candidates are rare, a few per block, so both scans
// cost by what they pass over; each uses the SSE2 instructions that every
// x86-64 processor has, and has a plain twin that the tests hold it to.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veltrim::factor {

// Sets `candidates` to the offsets in [0, size) of the bytes of `sieve`
// with the top bit set, ascending.  `size` is a multiple of 64.
void FindCandidates(const std::uint8_t* sieve, std::uint32_t size, std::vector<std::uint32_t>& candidates);
void FindCandidatesPlain(const std::uint8_t* sieve, std::uint32_t size, std::vector<std::uint32_t>& candidates);

// Copies to `kept`, in order, the entries e of `entries` whose offset
// e & offset_mask is one of `candidates` (the offsets whose byte of `sieve`
// has the top bit set); returns how many.  `kept` has room for all entries.
std::uint32_t KeepEntriesAtCandidates(std::span<const std::uint32_t> entries, std::uint32_t offset_mask,
                                      const std::uint8_t* sieve, std::span<const std::uint32_t> candidates,
                                      std::uint32_t* kept);
std::uint32_t KeepEntriesAtCandidatesPlain(std::span<const std::uint32_t> entries, std::uint32_t offset_mask,
                                           const std::uint8_t* sieve, std::uint32_t* kept);

}  // namespace veltrim::factor
