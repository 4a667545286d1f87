// Scans of one block of the quadratic sieve: the positions whose sum of
// logs reached the threshold (their top bit set), the hits of large primes
// at them, and the base primes whose roots they sit on.  Candidates
// are rare, a few per block, so the scans cost by what they pass over;
// each uses the SSE2 instructions that every x86-64 processor has (the
// root test AVX2 or AVX-512 where the processor has them), and has a plain
// twin that the tests hold it to.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veltrim::factor {

// Sets `candidates` to the offsets in [0, size) of the bytes of `sieve`
// with the top bit set, ascending, and every byte of the block, which is
// read no further, to `refill` on the way: the next polynomial's block
// starts ready, with no pass of its own over it.  `size` is a multiple of
// 128.
void TakeCandidates(std::uint8_t* sieve, std::uint32_t size, std::uint8_t refill,
                    std::vector<std::uint32_t>& candidates);
// The offsets alone, a byte at a time.
void FindCandidatesPlain(const std::uint8_t* sieve, std::uint32_t size, std::vector<std::uint32_t>& candidates);

// The versions TakeCandidates chooses from that this processor runs, for
// the tests: a byte at a time, 64 at a time (SSE2), 128 (AVX2).
using CandidateTake = void (*)(std::uint8_t* sieve, std::uint32_t size, std::uint8_t refill,
                               std::vector<std::uint32_t>& candidates);
std::vector<CandidateTake> CandidateTakeVersions();

// Sets `found` to the indices i, ascending, of the `positions` that are
// marked: bit x % 32 of marks[x / 32] set for position x.  For the hits of
// the large primes at candidates, where marks are rare.
void FindMarkedPositions(std::span<const std::uint32_t> positions, const std::uint32_t* marks,
                         std::vector<std::uint32_t>& found);
void FindMarkedPositionsPlain(std::span<const std::uint32_t> positions, const std::uint32_t* marks,
                              std::vector<std::uint32_t>& found);
// The versions FindMarkedPositions chooses from that this processor runs,
// for the tests: one at a time, eight (AVX2).
using MarkedPositionScan = void (*)(std::span<const std::uint32_t> positions, const std::uint32_t* marks,
                                    std::vector<std::uint32_t>& found);
std::vector<MarkedPositionScan> MarkedPositionScanVersions();

// The root test below takes up to this many primes at a time.
constexpr std::uint32_t kRootTestLanes = 16;

// The root test's positions are below this bound and its primes at most
// it: the float arithmetic is exact only so far.
constexpr std::uint32_t kRootTestBound = 1u << 20;

// Appends to `found`, ascending, the k in [from, to) for which `position`
// mod p_k is roots1[k] or roots2[k]: the base primes that divide the value
// of the sieve at `position` (< 2^20).  `primes` holds each p_k (< 2^20)
// as a float, `inverses` FloatInverse(p_k), or both 0 for a prime above
// 2^20, whose roots are then compared with the position itself (which is
// its remainder); the four arrays are read from
// `from` rounded down to a multiple of kRootTestLanes up to `to` rounded
// up to one.
void FindPrimesAtRoots(std::uint32_t position, const float* primes, const float* inverses,
                       const std::uint32_t* roots1, const std::uint32_t* roots2, std::uint32_t from,
                       std::uint32_t to, std::vector<std::uint32_t>& found);
void FindPrimesAtRootsPlain(std::uint32_t position, const float* primes, const std::uint32_t* roots1,
                            const std::uint32_t* roots2, std::uint32_t from, std::uint32_t to,
                            std::vector<std::uint32_t>& found);

// The versions FindPrimesAtRoots chooses from that this processor runs,
// for the tests: four primes at a time (SSE2), eight (AVX2), sixteen
// (AVX-512).
using RootTest = void (*)(std::uint32_t position, const float* primes, const float* inverses,
                          const std::uint32_t* roots1, const std::uint32_t* roots2, std::uint32_t from,
                          std::uint32_t to, std::vector<std::uint32_t>& found);
std::vector<RootTest> RootTestVersions();

// The same for positions and primes below 2^15 (an interval of one block
// and its small and medium primes), sixteen at a time in 16-bit lanes with
// AVX2, eight with SSE2: `primes` holds each p_k (0 for k = 0) and
// `reciprocals` floor(2^16 / p_k) (0 for k = 0), padded like the others.
constexpr std::uint32_t kShortRootBound = 1u << 15;
void FindPrimesAtShortRoots(std::uint32_t position, const std::uint16_t* primes, const std::uint16_t* reciprocals,
                            const std::uint16_t* roots1, const std::uint16_t* roots2, std::uint32_t from,
                            std::uint32_t to, std::vector<std::uint32_t>& found);
using ShortRootTest = void (*)(std::uint32_t position, const std::uint16_t* primes,
                               const std::uint16_t* reciprocals, const std::uint16_t* roots1,
                               const std::uint16_t* roots2, std::uint32_t from, std::uint32_t to,
                               std::vector<std::uint32_t>& found);
// A remainder at a time, SSE2, AVX2: those this processor runs.
std::vector<ShortRootTest> ShortRootTestVersions();

// A float just above 1/p, for p from 2 to 2^20: for x < 2^20 the float
// product x FloatInverse(p), truncated, is floor(x / p) or one more.
float FloatInverse(std::uint32_t p);

}  // namespace veltrim::factor
