// libFuzzer target: decryption of arbitrary bytes with arbitrary typed keys.
// Input: the exponent text, a line feed, the modulus text, a line feed, then
// the cipher text.  Checks that nothing crashes, hangs or reads out of
// bounds, and that decrypting in chunks gives exactly the whole-buffer result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cipher/cipher.h"
#include "cipher/decryptor.h"

namespace {

std::string_view TakeLine(std::string_view& input) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrim;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view exponent = TakeLine(input);
    const std::string_view modulus = TakeLine(input);
    const KeyCheck check = CheckKey(exponent, modulus, Direction::kDecrypt);
    if (!check.key) {
        Check(!check.error.message.empty());
        return 0;
    }

    const CipherResult whole = Decrypt(input, *check.key);
    Check(whole.ok() || (!whole.error.message.empty() && whole.bytes.empty()));

    // The same cipher text in chunks of sizes drawn from its own bytes.
    Decryptor decryptor(*check.key);
    std::string out;
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u + 1;
    for (std::string_view rest = input; !rest.empty();) {
        state = state * 1664525u + 1013904223u;
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (state >> 24) % 64);
        if (!decryptor.Update(rest.substr(0, chunk), out).ok()) break;
        rest.remove_prefix(chunk);
    }
    const CipherError chunked = decryptor.Finish();
    Check(chunked.problem == whole.error.problem && chunked.record == whole.error.record &&
          chunked.offset == whole.error.offset && chunked.text == whole.error.text);
    if (whole.ok()) Check(out == whole.bytes);
    return 0;
}
