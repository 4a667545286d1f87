#include "factor/gf2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <numeric>
#include <span>
#include <utility>

#include "factor/word_table.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using Relations = std::vector<std::vector<u32>>;
using Dependencies = std::vector<std::vector<u32>>;

// Relations kept beyond the primes they hold after the filtering: the null
// space has at least this dimension, more than the 64 vectors one Lanczos
// run can return, so that a run is never short of dependencies.
constexpr std::size_t kSurplus = 96;

// Below this many columns (after the filtering) the dense elimination is
// used: it is exact, and faster there than Lanczos, whose fixed cost per
// step (the 64 x 64 products and the byte tables) dominates small matrices.
// The two take the same time at about 250 (bench/factor/gf2_bench.cpp: 200
// primes leave about 250 columns).
constexpr std::size_t kDenseCutoff = 250;

// Up to this many relations, the dense elimination takes them as they are:
// the filtering and merging, with their many small lists, would cost more
// than the rows they take away save (at the sieve's 200 to 300 relations,
// it removes a tenth of them).
constexpr std::size_t kUnfilteredRelations = 400;

// Bases of up to this many primes are reduced by dense elimination, not
// block Lanczos, whatever the size of the filtered matrix: as fast at this
// size, and it needs a few pages where Lanczos's tables need some hundred
// kilobytes, every page of which a short run pays for on first touch.
constexpr std::size_t kDenseBaseSize = 350;

// The heaviest prime rows of the matrix kept as one bit mask per column
// (-1, the small primes and the factors of the sieve's A values: over half
// the entries of its matrices); the products take them by byte tables, 8
// lookups in place of one scattered word per entry.
constexpr u32 kDenseRows = 64;

// Lanczos runs tried, each from another random start, before giving up: a
// run breaks down rarely (none in the tests and benchmarks), and for reasons
// of its start, so that a few independent starts are plenty.
constexpr int kAttempts = 4;

// A run that returns at least this many dependencies (or as many as were
// asked for) is kept; a normal run returns close to 64.
constexpr std::size_t kEnoughDependencies = 32;

// A fixed seed for the random start, so that the result is repeatable.
using Random = SplitMix64;

// ---------------------------------------------------------------------------
// Filtering

// Indices of the relations kept: every prime they hold is held by at least
// one other kept relation, and there are at most kSurplus more of them than
// primes held.  Relations with a prime held by no other can be in no square
// (singletons), repeatedly; then the surplus goes, by cliques.
std::vector<u32> Filter(const Relations& relations, u32 primes) {
    const std::size_t n = relations.size();
    std::vector<u32> count(primes, 0);
    std::vector<u32> start(std::size_t{primes} + 1, 0);
    for (const auto& r : relations) {
        for (u32 p : r) {
            assert(p < primes);
            ++count[p];
            ++start[p + 1];
        }
    }
    // holders[start[p] .. start[p + 1]): the relations holding p.
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<u32> holders(start.back()), fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (u32 p : relations[i]) holders[fill[p]++] = static_cast<u32>(i);
    }
    std::vector<bool> alive(n, true);
    std::size_t rows = n, columns = 0;
    std::vector<u32> singles;
    for (u32 p = 0; p < primes; ++p) {
        if (count[p] > 0) ++columns;
        if (count[p] == 1) singles.push_back(p);
    }
    auto remove = [&](std::size_t i) {
        alive[i] = false;
        --rows;
        for (u32 q : relations[i]) {
            if (--count[q] == 1) singles.push_back(q);
            if (count[q] == 0) --columns;
        }
    };
    auto prune_singletons = [&] {
        while (!singles.empty()) {
            const u32 p = singles.back();
            singles.pop_back();
            if (count[p] != 1) continue;
            for (u32 k = start[p]; k < start[p + 1]; ++k) {
                if (alive[holders[k]]) {
                    remove(holders[k]);
                    break;
                }
            }
        }
    };
    prune_singletons();
    // The surplus goes by cliques: relations joined by primes that only two
    // of them hold.  Removing a clique of k relations removes at least its
    // k - 1 joining primes too, so that the matrix loses k rows for each one
    // of surplus spent; the largest cliques go first, then the heaviest.
    // As each clique lowers rows - columns by at most one, removing as many
    // as the excess at once never goes below kSurplus; singletons removed
    // after them lower the columns at least as much as the rows.
    std::vector<u32> parent(n);
    while (rows > columns + kSurplus) {
        std::iota(parent.begin(), parent.end(), 0u);
        auto find = [&](u32 i) {
            while (parent[i] != i) i = parent[i] = parent[parent[i]];
            return i;
        };
        for (u32 p = 0; p < primes; ++p) {
            if (count[p] != 2) continue;
            u32 pair[2], k = 0;
            for (u32 h = start[p]; h < start[p + 1]; ++h) {
                if (alive[holders[h]]) pair[k++] = holders[h];
            }
            parent[find(pair[0])] = find(pair[1]);
        }
        std::vector<u32> size(n, 0), weight(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            const u32 root = find(static_cast<u32>(i));
            ++size[root];
            weight[root] += static_cast<u32>(relations[i].size());
        }
        std::vector<u32> cliques;
        for (u32 i = 0; i < n; ++i) {
            if (size[i] > 0) cliques.push_back(i);
        }
        std::stable_sort(cliques.begin(), cliques.end(), [&](u32 a, u32 b) {
            return size[a] != size[b] ? size[a] > size[b] : weight[a] > weight[b];
        });
        cliques.resize(std::min(cliques.size(), rows - columns - kSurplus));
        std::vector<bool> doomed(n, false);
        for (u32 root : cliques) doomed[root] = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (alive[i] && doomed[find(static_cast<u32>(i))]) remove(i);
        }
        prune_singletons();
    }
    std::vector<u32> kept;
    for (std::size_t i = 0; i < n; ++i) {
        if (alive[i]) kept.push_back(static_cast<u32>(i));
    }
    return kept;
}

// The matrix columns: each a group of relations that go together, and the
// primes their product holds an odd number of times.
struct Groups {
    Relations primes;
    std::vector<std::vector<u32>> members;
};

// Only the groups at the indices `kept`.
void Keep(Groups& groups, const std::vector<u32>& kept) {
    Groups rest;
    rest.primes.reserve(kept.size());
    rest.members.reserve(kept.size());
    for (u32 i : kept) {
        rest.primes.push_back(std::move(groups.primes[i]));
        rest.members.push_back(std::move(groups.members[i]));
    }
    groups = std::move(rest);
}

// Merges the groups joined by primes that only two of them hold: a square
// that holds one of the two holds the other, so they become one column,
// and the matrix loses a row and a column for each such prime.  False
// when there was none.
bool MergePairs(Groups& groups, u32 primes) {
    constexpr u32 kNone = ~u32{0};
    const std::size_t n = groups.primes.size();
    std::vector<u32> count(primes, 0), first(primes, kNone), second(primes, kNone);
    for (u32 j = 0; j < n; ++j) {
        for (u32 p : groups.primes[j]) {
            ++count[p];
            (first[p] == kNone ? first[p] : second[p]) = j;
        }
    }
    std::vector<u32> parent(n);
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](u32 i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    bool merged = false;
    for (u32 p = 0; p < primes; ++p) {
        if (count[p] == 2 && find(first[p]) != find(second[p])) {
            parent[find(first[p])] = find(second[p]);
            merged = true;
        }
    }
    if (!merged) return false;
    std::vector<u32> size(n, 0), slot(n, kNone);
    for (u32 j = 0; j < n; ++j) ++size[find(j)];
    Groups joined;
    std::vector<u32> merged_slots;
    for (u32 j = 0; j < n; ++j) {
        const u32 root = find(j);
        if (size[root] == 1) {
            joined.primes.push_back(std::move(groups.primes[j]));
            joined.members.push_back(std::move(groups.members[j]));
            continue;
        }
        if (slot[root] == kNone) {
            slot[root] = static_cast<u32>(joined.primes.size());
            merged_slots.push_back(slot[root]);
            joined.primes.emplace_back();
            joined.members.emplace_back();
        }
        auto& members = joined.members[slot[root]];
        members.insert(members.end(), groups.members[j].begin(), groups.members[j].end());
        auto& held = joined.primes[slot[root]];
        held.insert(held.end(), groups.primes[j].begin(), groups.primes[j].end());
    }
    // The primes of each product: those its relations hold an odd number of
    // times.
    for (u32 merged_slot : merged_slots) {
        auto& held = joined.primes[merged_slot];
        std::sort(held.begin(), held.end());
        std::size_t kept = 0;
        for (std::size_t k = 0; k < held.size();) {
            std::size_t end = k;
            while (end < held.size() && held[end] == held[k]) ++end;
            if ((end - k) % 2 == 1) held[kept++] = held[k];
            k = end;
        }
        held.resize(kept);
    }
    groups = std::move(joined);
    return true;
}

// ---------------------------------------------------------------------------
// Dense elimination

std::size_t FindHoldersPlain(const u64* words, std::size_t count, int bit, u32* holders) {
    std::size_t found = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if ((words[k] >> bit) & 1) holders[found++] = static_cast<u32>(k);
    }
    return found;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRIM_HOLDERS_AVX2 1
// Four words at a time: each shifted so that the bit is its top bit, which
// the mask of the four doubles' signs gathers.
__attribute__((target("avx2"))) std::size_t FindHoldersAvx2(const u64* words, std::size_t count, int bit,
                                                            u32* holders) {
    const __m128i shift = _mm_cvtsi32_si128(63 - bit);
    std::size_t found = 0, k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + k));
        int lanes = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_sll_epi64(v, shift)));
        for (; lanes != 0; lanes &= lanes - 1) {
            holders[found++] = static_cast<u32>(k + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(lanes))));
        }
    }
    for (; k < count; ++k) {
        if ((words[k] >> bit) & 1) holders[found++] = static_cast<u32>(k);
    }
    return found;
}
#endif

HolderSearch ChooseHolderSearch() {
#if defined(VELTRIM_HOLDERS_AVX2)
    if (__builtin_cpu_supports("avx2")) return FindHoldersAvx2;
#endif
    return FindHoldersPlain;
}

// Dependencies among `relations` (as indices; each relation one row here)
// by dense elimination.
// Relations as one list of primes and the ends of each relation's
// stretch of it.
struct FlatRelations {
    std::span<const u32> primes, ends;
    std::size_t size() const { return ends.size(); }
    std::span<const u32> operator[](std::size_t i) const {
        const u32 begin = i == 0 ? 0 : ends[i - 1];
        return primes.subspan(begin, ends[i] - begin);
    }
};

template <typename Rows>
Dependencies DenseDependencies(const Rows& relations, u32 primes, std::size_t max_dependencies) {
    // Renumber the primes still in use, so that the rows are only as wide as
    // they need to be, the lightest first: a prime held by few rows is
    // cleared by few additions, and the rows it takes out as pivots are
    // still sparse, so that the rows fill in late.
    std::vector<u32> weight(primes, 0);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        for (u32 p : relations[i]) ++weight[p];
    }
    std::vector<u32> order;
    for (u32 p = 0; p < primes; ++p) {
        if (weight[p] > 0) order.push_back(p);
    }
    std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) { return weight[a] < weight[b]; });
    std::vector<u32> column(primes, 0);
    const u32 used = static_cast<u32>(order.size());
    for (u32 c = 0; c < used; ++c) column[order[c]] = c;
    const std::size_t rows = relations.size();
    const std::size_t prime_words = (used + 63) / 64, history_words = (rows + 63) / 64;
    const std::size_t width = prime_words + history_words;
    std::vector<u64> m(rows * width, 0);
    auto row = [&](std::size_t i) { return m.data() + i * width; };
    for (std::size_t i = 0; i < rows; ++i) {
        for (u32 p : relations[i]) row(i)[column[p] / 64] ^= u64{1} << (column[p] % 64);
        row(i)[prime_words + i / 64] |= u64{1} << (i % 64);
    }
    // Gaussian elimination: for each prime column, one row holding it
    // becomes its pivot and is added to every other row still unpivoted that
    // holds it, so that the column is cleared in them.  A pivot is never
    // looked at again, so the unpivoted rows are kept in a list of their
    // own, which shrinks with every pivot; the rows left at the end are
    // zero, each one dependency.
    // The list holds the rows' addresses, in the order of the rows.  The
    // columns go 64 at a time, one word of the rows: that word of every
    // unpivoted row is copied into a list of its own beside them, where the
    // search for each column's holders reads it with no address to follow
    // (four words at a time with AVX2); the additions keep the copy up to
    // date, and the rows from the next word on (the row's own copy of the
    // word is not read again).
    std::vector<u64*> open(rows);
    for (std::size_t i = 0; i < rows; ++i) open[i] = row(i);
    std::vector<u64> current(rows);
    std::vector<u32> holders(rows);
    const HolderSearch find_holders = ChooseHolderSearch();
    for (std::size_t word = 0; word < prime_words; ++word) {
        std::size_t count = open.size();
        for (std::size_t k = 0; k < count; ++k) current[k] = open[k][word];
        const std::size_t column_end = std::min<std::size_t>(used, 64 * (word + 1));
        for (std::size_t c = 64 * word; c < column_end && count > 0; ++c) {
            const std::size_t found = find_holders(current.data(), count, static_cast<int>(c % 64), holders.data());
            if (found == 0) continue;
            // The first holder is the pivot; the others take it in their
            // places, before the last row moves into the pivot's.
            const std::size_t at = holders[0];
            const u64* source = open[at];
            const u64 source_word = current[at];
            for (std::size_t h = 1; h < found; ++h) {
                const std::size_t k = holders[h];
                current[k] ^= source_word;
                u64* target = open[k];
                for (std::size_t w = word + 1; w < width; ++w) target[w] ^= source[w];
            }
            --count;
            open[at] = open[count];
            current[at] = current[count];
        }
        open.resize(count);
    }
    std::sort(open.begin(), open.end());
    Dependencies dependencies;
    for (std::size_t k = 0; k < open.size() && dependencies.size() < max_dependencies; ++k) {
        std::vector<u32> subset;
        const u64* history = open[k] + prime_words;
        for (std::size_t w = 0; w < history_words; ++w) {
            for (u64 bits = history[w]; bits != 0; bits &= bits - 1) {
                subset.push_back(static_cast<u32>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
        dependencies.push_back(std::move(subset));
    }
    return dependencies;
}

// ---------------------------------------------------------------------------
// Blocks of 64 vectors
//
// An n x 64 block is n words, word j the row j (bit c = column c); a 64 x 64
// matrix is 64 such words.

using Square = std::array<u64, 64>;

// Byte tables of a 64 x 64 matrix m: entry [b][x] is the sum of the rows
// 8 b + t of m over the bits t of x, so that a word times m is 8 lookups.
class ByteTables {
  public:
    explicit ByteTables(const Square& m) {
        for (int b = 0; b < 8; ++b) {
            table_[b][0] = 0;
            for (int x = 1; x < 256; ++x) {
                table_[b][x] = table_[b][x & (x - 1)] ^ m[8 * b + std::countr_zero(static_cast<unsigned>(x))];
            }
        }
    }
    // The row `word` times m.
    u64 Times(u64 word) const {
        u64 sum = 0;
        for (int b = 0; b < 8; ++b) sum ^= table_[b][(word >> (8 * b)) & 0xFF];
        return sum;
    }

  private:
    std::array<std::array<u64, 256>, 8> table_;
};

// Accumulates x^T y over rows (x_j, y_j): each y_j is added to the entry of
// each byte of x_j, and Finish() (once) spreads the entries over the bits.
class TransposeProduct {
  public:
    TransposeProduct() {
        for (auto& t : table_) t.fill(0);
    }
    void Add(u64 x, u64 y) {
        for (int b = 0; b < 8; ++b) table_[b][(x >> (8 * b)) & 0xFF] ^= y;
    }
    // Row 8 b + t is the sum of the entries [b][x] with bit t of x set:
    // taking t from the top, the sum of the upper half, which then folds
    // onto the lower half (an entry x < 2^t stands for itself and x + 2^t).
    Square Finish() {
        Square r{};
        for (int b = 0; b < 8; ++b) {
            auto& table = table_[b];
            for (int t = 7; t >= 0; --t) {
                const int half = 1 << t;
                u64 sum = 0;
                for (int x = 0; x < half; ++x) {
                    sum ^= table[half + x];
                    table[x] ^= table[half + x];
                }
                r[8 * b + t] = sum;
            }
        }
        return r;
    }

  private:
    std::array<std::array<u64, 256>, 8> table_;
};

Square Multiply(const Square& a, const Square& b) {
    Square r{};
    for (int i = 0; i < 64; ++i) {
        u64 sum = 0;
        for (u64 bits = a[i]; bits != 0; bits &= bits - 1) sum ^= b[std::countr_zero(bits)];
        r[i] = sum;
    }
    return r;
}

Square Add(Square a, const Square& b) {
    for (int i = 0; i < 64; ++i) a[i] ^= b[i];
    return a;
}

// m with only the columns in `mask` kept (m S S^T for the selection S).
Square KeepColumns(Square m, u64 mask) {
    for (u64& row : m) row &= mask;
    return m;
}

Square Identity() {
    Square r{};
    for (int i = 0; i < 64; ++i) r[i] = u64{1} << i;
    return r;
}

bool IsZero(const Square& m) {
    return std::all_of(m.begin(), m.end(), [](u64 w) { return w == 0; });
}

// ---------------------------------------------------------------------------
// The matrix B: one column per relation (or merged group) left after the
// filtering, one row per prime held, heaviest first.  The first kDenseRows
// rows are one mask word per column, the others index lists.

struct SparseMatrix {
    std::size_t columns = 0;  // relations
    std::size_t rows = 0;     // primes held; rows [0, dense_rows) are dense
    u32 dense_rows = 0;
    std::vector<u64> dense;  // per column: its bits among the dense rows
    std::vector<u32> start;  // column j's sparse rows: index[start[j] .. start[j + 1])
    std::vector<u32> index;  // sparse row numbers, from dense_rows on
};

SparseMatrix BuildMatrix(const Relations& relations, u32 primes) {
    std::vector<u32> weight(primes, 0);
    for (const auto& r : relations) {
        for (u32 p : r) ++weight[p];
    }
    std::vector<u32> order;
    for (u32 p = 0; p < primes; ++p) {
        if (weight[p] > 0) order.push_back(p);
    }
    std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) { return weight[a] > weight[b]; });
    std::vector<u32> row(primes, 0);
    for (std::size_t k = 0; k < order.size(); ++k) row[order[k]] = static_cast<u32>(k);

    SparseMatrix b;
    b.columns = relations.size();
    b.rows = order.size();
    b.dense_rows = static_cast<u32>(std::min<std::size_t>(kDenseRows, b.rows));
    b.dense.assign(b.columns, 0);
    b.start.assign(b.columns + 1, 0);
    for (std::size_t j = 0; j < relations.size(); ++j) {
        for (u32 p : relations[j]) {
            if (row[p] < b.dense_rows) {
                b.dense[j] |= u64{1} << row[p];
            } else {
                b.index.push_back(row[p]);
            }
        }
        b.start[j + 1] = static_cast<u32>(b.index.size());
    }
    return b;
}

// out = B v (out has b.rows words).
void MultiplyB(const SparseMatrix& b, const u64* v, u64* out) {
    std::fill(out, out + b.rows, 0);
    TransposeProduct dense;
    for (std::size_t j = 0; j < b.columns; ++j) {
        const u64 x = v[j];
        dense.Add(b.dense[j], x);
        for (u32 k = b.start[j]; k < b.start[j + 1]; ++k) out[b.index[k]] ^= x;
    }
    const Square d = dense.Finish();
    for (u32 r = 0; r < b.dense_rows; ++r) out[r] ^= d[r];
}

// out = B^T w (out has b.columns words).
void MultiplyBt(const SparseMatrix& b, const u64* w, u64* out) {
    Square d{};
    std::copy(w, w + b.dense_rows, d.begin());
    const ByteTables dense(d);
    for (std::size_t j = 0; j < b.columns; ++j) {
        u64 sum = dense.Times(b.dense[j]);
        for (u32 k = b.start[j]; k < b.start[j + 1]; ++k) sum ^= w[b.index[k]];
        out[j] = sum;
    }
}

// ---------------------------------------------------------------------------
// Block Lanczos
//
// Solves A x = A y for A = B^T B (symmetric, n x n) and a random block y
// of 64 vectors, by the block Lanczos recurrence:
//   V_0 = A y,
//   V_{i+1} = A V_i S_i S_i^T + V_i D_{i+1} + V_{i-1} E_{i+1} + V_{i-2} F_{i+1},
//   D_{i+1} = I - W_i (V_i^T A^2 V_i S_i S_i^T + V_i^T A V_i),
//   E_{i+1} = W_{i-1} V_i^T A V_i S_i S_i^T,
//   F_{i+1} = W_{i-2} (I - V_{i-1}^T A V_{i-1} W_{i-1})
//             (V_{i-1}^T A^2 V_{i-1} S_{i-1} S_{i-1}^T + V_{i-1}^T A V_{i-1}) S_i S_i^T,
//   x = sum of V_i W_i V_i^T V_0,
// where S_i selects the columns of V_i that make V_i^T A V_i invertible
// and W_i = S_i (S_i^T V_i^T A V_i S_i)^{-1} S_i^T.  The V_i are A-orthogonal,
// so the run ends after about n / 63 steps with V_m^T A V_m = 0; then x - y
// and V_m together span (almost always) vectors of the null space of A, and
// elimination on B (x - y) and B V_m finds the combinations in that of B.

// Chooses S_i (as a mask of columns) and W_i from T = V_i^T A V_i, taking
// first the columns that S_{i-1} left out.  False when one of those cannot
// be taken: the run has broken down.
bool SelectColumns(const Square& t, u64 previous, u64* selected, Square* w) {
    std::array<std::array<u64, 2>, 64> m;  // [T | I], row by row
    for (int r = 0; r < 64; ++r) m[r] = {t[r], u64{1} << r};
    std::array<int, 64> order;
    int k = 0;
    for (int c = 0; c < 64; ++c) {
        if (!((previous >> c) & 1)) order[k++] = c;
    }
    for (int c = 0; c < 64; ++c) {
        if ((previous >> c) & 1) order[k++] = c;
    }
    u64 s = 0;
    for (int j = 0; j < 64; ++j) {
        const int c = order[j];
        const u64 bit = u64{1} << c;
        for (int i = j; i < 64; ++i) {
            if (m[order[i]][0] & bit) {
                std::swap(m[order[i]], m[c]);
                break;
            }
        }
        if (m[c][0] & bit) {
            s |= bit;
            for (int i = 0; i < 64; ++i) {
                if (i != j && (m[order[i]][0] & bit)) {
                    m[order[i]][0] ^= m[c][0];
                    m[order[i]][1] ^= m[c][1];
                }
            }
        } else {
            for (int i = j; i < 64; ++i) {
                if (m[order[i]][1] & bit) {
                    std::swap(m[order[i]], m[c]);
                    break;
                }
            }
            if (!(m[c][1] & bit)) return false;
            for (int i = 0; i < 64; ++i) {
                if (i != j && (m[order[i]][1] & bit)) {
                    m[order[i]][0] ^= m[c][0];
                    m[order[i]][1] ^= m[c][1];
                }
            }
            m[c] = {0, 0};
        }
    }
    if ((~previous & ~s) != 0) return false;
    for (int r = 0; r < 64; ++r) (*w)[r] = m[r][1];
    *selected = s;
    return true;
}

// Independent vectors of the null space of B among the combinations of the
// columns of z (blocks of n words): elimination on each column of z written
// as [B z_c | z_c], by lowest set bit, with the B part first; a reduced
// vector whose lowest bit lies in the z part has B z = 0.
Dependencies NullCombinations(const SparseMatrix& b, const std::vector<const u64*>& z,
                              std::size_t max_dependencies) {
    const std::size_t n = b.columns;
    const std::size_t b_words = (b.rows + 63) / 64, words = b_words + (n + 63) / 64;
    const std::size_t count = 64 * z.size();
    std::vector<u64> vectors(count * words, 0);  // vector c: words [c * words, (c + 1) * words)
    std::vector<u64> bz(b.rows);
    for (std::size_t block = 0; block < z.size(); ++block) {
        MultiplyB(b, z[block], bz.data());
        for (std::size_t r = 0; r < b.rows; ++r) {
            for (u64 bits = bz[r]; bits != 0; bits &= bits - 1) {
                const std::size_t c = 64 * block + static_cast<std::size_t>(std::countr_zero(bits));
                vectors[c * words + r / 64] |= u64{1} << (r % 64);
            }
        }
        for (std::size_t j = 0; j < n; ++j) {
            for (u64 bits = z[block][j]; bits != 0; bits &= bits - 1) {
                const std::size_t c = 64 * block + static_cast<std::size_t>(std::countr_zero(bits));
                vectors[c * words + b_words + j / 64] |= u64{1} << (j % 64);
            }
        }
    }
    std::vector<std::size_t> lowest;  // per pivot vector: its lowest set bit
    std::vector<std::size_t> pivots;
    for (std::size_t c = 0; c < count; ++c) {
        u64* v = &vectors[c * words];
        for (std::size_t k = 0; k < pivots.size(); ++k) {
            const std::size_t bit = lowest[k];
            if ((v[bit / 64] >> (bit % 64)) & 1) {
                const u64* p = &vectors[pivots[k] * words];
                for (std::size_t w = bit / 64; w < words; ++w) v[w] ^= p[w];
            }
        }
        std::size_t w = 0;
        while (w < words && v[w] == 0) ++w;
        if (w == words) continue;
        const std::size_t bit = 64 * w + static_cast<std::size_t>(std::countr_zero(v[w]));
        // Keep the earlier pivots reduced by this one too, so that every
        // pivot stays clear of the others' lowest bits.
        for (std::size_t k = 0; k < pivots.size(); ++k) {
            u64* p = &vectors[pivots[k] * words];
            if ((p[bit / 64] >> (bit % 64)) & 1) {
                for (std::size_t x = w; x < words; ++x) p[x] ^= v[x];
            }
        }
        pivots.push_back(c);
        lowest.push_back(bit);
    }
    Dependencies dependencies;
    for (std::size_t k = 0; k < pivots.size() && dependencies.size() < max_dependencies; ++k) {
        if (lowest[k] < 64 * b_words) continue;
        const u64* v = &vectors[pivots[k] * words + b_words];
        std::vector<u32> subset;
        for (std::size_t w = 0; w < (n + 63) / 64; ++w) {
            for (u64 bits = v[w]; bits != 0; bits &= bits - 1) {
                subset.push_back(static_cast<u32>(64 * w + static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
        dependencies.push_back(std::move(subset));
    }
    return dependencies;
}

// One run of block Lanczos from the random start drawn from `random`; empty
// when it broke down.
Dependencies Lanczos(const SparseMatrix& b, std::size_t max_dependencies,
                     Random& random) {
    const std::size_t n = b.columns;
    std::vector<u64> y(n), bv(b.rows);
    for (u64& word : y) word = random.Next();
    auto multiply_a = [&](const u64* v, u64* out) {
        MultiplyB(b, v, bv.data());
        MultiplyBt(b, bv.data(), out);
    };
    std::vector<u64> v0(n), v(n), v1(n, 0), v2(n, 0), av(n), x(n, 0), next(n);
    multiply_a(y.data(), v0.data());
    v = v0;
    Square w1{}, w2{}, vav1{}, vaav1{};
    u64 s1 = ~u64{0};
    // About n / 63 steps are expected; many more mean the run went wrong.
    const std::size_t max_steps = n / 32 + 100;
    for (std::size_t step = 0;; ++step) {
        if (step == max_steps) return {};
        multiply_a(v.data(), av.data());
        TransposeProduct vav_sum, vaav_sum, vv0_sum;
        for (std::size_t j = 0; j < n; ++j) {
            vav_sum.Add(v[j], av[j]);
            vaav_sum.Add(av[j], av[j]);
            vv0_sum.Add(v[j], v0[j]);
        }
        const Square vav = vav_sum.Finish();
        if (IsZero(vav)) break;
        const Square vaav = vaav_sum.Finish(), vv0 = vv0_sum.Finish();
        u64 s = 0;
        Square w{};
        if (!SelectColumns(vav, s1, &s, &w)) return {};
        const Square g = Multiply(w, vv0);
        const Square d = Add(Identity(), Multiply(w, Add(KeepColumns(vaav, s), vav)));
        const Square e = Multiply(w1, KeepColumns(vav, s));
        const Square f = KeepColumns(
            Multiply(Multiply(w2, Add(Identity(), Multiply(vav1, w1))), Add(KeepColumns(vaav1, s1), vav1)), s);
        const ByteTables tg(g), td(d), te(e), tf(f);
        for (std::size_t j = 0; j < n; ++j) {
            x[j] ^= tg.Times(v[j]);
            next[j] = (av[j] & s) ^ td.Times(v[j]) ^ te.Times(v1[j]) ^ tf.Times(v2[j]);
        }
        std::swap(v2, v1);
        std::swap(v1, v);
        std::swap(v, next);
        w2 = w1;
        w1 = w;
        vav1 = vav;
        vaav1 = vaav;
        s1 = s;
    }
    for (std::size_t j = 0; j < n; ++j) x[j] ^= y[j];
    return NullCombinations(b, {x.data(), v.data()}, max_dependencies);
}

// The method kAuto stands for over a base of `primes` primes: dense
// elimination for small bases, otherwise by the filtered matrix's size.
Gf2Method ForBase(std::uint32_t primes, Gf2Method method) {
    return method == Gf2Method::kAuto && primes <= kDenseBaseSize ? Gf2Method::kDense : method;
}

// Few relations go to dense elimination as they are, without filtering.
bool GoesUnfiltered(std::size_t relations, Gf2Method method) {
    return method != Gf2Method::kLanczos && relations <= kUnfilteredRelations;
}

}  // namespace

std::vector<HolderSearch> HolderSearchVersions() {
    std::vector<HolderSearch> versions = {FindHoldersPlain};
#if defined(VELTRIM_HOLDERS_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(FindHoldersAvx2);
#endif
    return versions;
}

std::vector<std::vector<std::uint32_t>> FindDependencies(std::span<const std::uint32_t> relation_primes,
                                                         std::span<const std::uint32_t> ends, std::uint32_t primes,
                                                         int max_dependencies, Gf2Method method) {
    method = ForBase(primes, method);
    const FlatRelations flat{relation_primes, ends};
    if (max_dependencies > 0 && !ends.empty() && GoesUnfiltered(ends.size(), method)) {
        return DenseDependencies(flat, primes, static_cast<std::size_t>(max_dependencies));
    }
    Relations relations(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) relations[i].assign(flat[i].begin(), flat[i].end());
    return FindDependencies(relations, primes, max_dependencies, method);
}

std::vector<std::vector<std::uint32_t>> FindDependencies(const std::vector<std::vector<std::uint32_t>>& relations,
                                                         std::uint32_t primes, int max_dependencies,
                                                         Gf2Method method) {
    if (max_dependencies <= 0 || relations.empty()) return {};
    method = ForBase(primes, method);
    const auto wanted = static_cast<std::size_t>(max_dependencies);
    if (GoesUnfiltered(relations.size(), method)) return DenseDependencies(relations, primes, wanted);
    // Filtering and merging, until no two groups are joined any more (a
    // merge can leave a prime held by one group only).
    Groups groups{relations, {}};
    for (u32 i = 0; i < relations.size(); ++i) groups.members.push_back({i});
    do {
        Keep(groups, Filter(groups.primes, primes));
    } while (MergePairs(groups, primes));

    Dependencies found;
    if (method == Gf2Method::kDense || (method == Gf2Method::kAuto && groups.primes.size() < kDenseCutoff)) {
        found = DenseDependencies(groups.primes, primes, wanted);
    } else {
        const SparseMatrix b = BuildMatrix(groups.primes, primes);
        Random random(0x5EED5EED5EED5EEDull);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            Dependencies run = Lanczos(b, wanted, random);
            if (run.size() > found.size()) found = std::move(run);
            if (found.size() >= std::min(wanted, kEnoughDependencies)) break;
        }
    }
    // Each column stands for its group of relations.
    for (auto& subset : found) {
        std::vector<u32> members;
        for (u32 c : subset) members.insert(members.end(), groups.members[c].begin(), groups.members[c].end());
        std::sort(members.begin(), members.end());
        subset = std::move(members);
    }
    return found;
}

}  // namespace veltrim::factor
