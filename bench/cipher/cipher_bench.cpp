// Encrypting 10 MB of random bytes with a 16/16-digit key and decrypting the
// result, whole-buffer and in 1 MB chunks.  Rates are in bytes of cipher
// text per second (the cipher text is about 27 times the plain size here).
// run-bench.sh runs this beside pow_baseline.py.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "cipher/cipher.h"
#include "cipher/decryptor.h"
#include "cipher/encryptor.h"

namespace veltrim {
namespace {

// p = 4348816551678199, q = 8822262742083751, e = 13.
constexpr std::string_view kModulus = "38366402236027710346381258844449";
constexpr std::string_view kPrivate = "29512617104636690134847665448077";
constexpr std::size_t kPlainSize = 10 * 1000 * 1000;
constexpr std::size_t kChunk = 1 << 20;

CipherKey EncryptionKey() { return CheckKey("13", kModulus, Direction::kEncrypt).key.value(); }
CipherKey DecryptionKey() { return CheckKey(kPrivate, kModulus, Direction::kDecrypt).key.value(); }

const std::string& Plain() {
    static const std::string plain = [] {
        std::mt19937_64 random(20261217);
        std::string bytes(kPlainSize, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
    }();
    return plain;
}

const std::string& Cipher() {
    static const std::string cipher = Encrypt(Plain(), EncryptionKey()).bytes;
    return cipher;
}

void BM_EncryptWhole(benchmark::State& state) {
    const CipherKey key = EncryptionKey();
    Cipher();  // made before the timing starts
    for (auto _ : state) benchmark::DoNotOptimize(Encrypt(Plain(), key));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Cipher().size()));
}

void BM_EncryptChunked(benchmark::State& state) {
    const CipherKey key = EncryptionKey();
    Cipher();
    std::string out;
    for (auto _ : state) {
        Encryptor encryptor(key);
        for (std::size_t pos = 0; pos < Plain().size(); pos += kChunk / 32) {
            out.clear();
            encryptor.Update(std::string_view(Plain()).substr(pos, kChunk / 32), out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Cipher().size()));
}

void BM_DecryptWhole(benchmark::State& state) {
    const CipherKey key = DecryptionKey();
    Cipher();
    for (auto _ : state) {
        CipherResult plain = Decrypt(Cipher(), key);
        if (!plain.ok() || plain.bytes != Plain()) state.SkipWithError("wrong decryption");
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Cipher().size()));
}

void BM_DecryptChunked(benchmark::State& state) {
    const CipherKey key = DecryptionKey();
    Cipher();
    std::string out;
    for (auto _ : state) {
        Decryptor decryptor(key);
        for (std::size_t pos = 0; pos < Cipher().size(); pos += kChunk) {
            out.clear();
            decryptor.Update(std::string_view(Cipher()).substr(pos, kChunk), out);
            benchmark::DoNotOptimize(out.data());
        }
        if (!decryptor.Finish().ok()) state.SkipWithError("wrong decryption");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Cipher().size()));
}

// The floor for any whole-buffer result of this size: filling a freshly
// allocated buffer as large as the cipher text.  On a virtual machine the
// first touch of each new page can cost more than the encryption itself.
void BM_FillFreshBuffer(benchmark::State& state) {
    const std::size_t size = Cipher().size();
    for (auto _ : state) {
        std::string buffer;
        buffer.reserve(size);
        buffer.append(size, '5');
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_FillFreshBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncryptWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncryptChunked)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecryptWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecryptChunked)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrim
