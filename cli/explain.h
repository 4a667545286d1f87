// The working of keygen, encrypt, decrypt and crack as plain English text,
// written by `--explain` to standard error.  The numbers and steps are the
// cores' working; this file only lays them out.
#pragma once

#include <string>

#include "arith/digit_string.h"
#include "cipher/cipher_working.h"
#include "factor/key_recovery.h"
#include "keys/key_working.h"

namespace veltrim::cli {

std::string ExplainKeyCreation(const KeyWorking& working, const KeyPair& key);

// `encrypting` picks the words: m^e mod n, or c^d mod n back to the byte.
std::string ExplainCipher(const CipherWorking& working, bool encrypting);

std::string ExplainRecovery(const factor::KeyRecovery& recovery, const DigitString& e, const DigitString& n,
                            const KeyWorking& working);

}  // namespace veltrim::cli
