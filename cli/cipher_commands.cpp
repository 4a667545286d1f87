// `encrypt` and `decrypt`: a file streamed through the cipher core in pieces,
// into a file renamed into place only when the whole of it is done.
#include <string>

#include "cli/commands.h"

namespace veltrim::cli {

const std::string_view kEncryptHelp =
    "Usage: veltrim-cli encrypt (-e E -n N | --key FILE) [-o OUT] [IN]\n"
    "Encrypts IN byte by byte into cipher text with the public key (e, n).\n"
    "\n"
    "  -e E        the public exponent (13 for keys made by keygen)\n"
    "  -n N        the modulus\n"
    "  --key FILE  take e and n from a key file written by keygen\n"
    "  -o OUT      write to OUT (default: standard output); OUT is replaced only\n"
    "              once the whole cipher text is written\n"
    "  IN          the file to encrypt (default, or '-': standard input)\n";

const std::string_view kDecryptHelp =
    "Usage: veltrim-cli decrypt (-d D -n N | --key FILE) [-o OUT] [IN]\n"
    "Decrypts cipher text back to the exact bytes with the private key (d, n).\n"
    "\n"
    "  -d D        the private exponent\n"
    "  -n N        the modulus\n"
    "  --key FILE  take d and n from a key file written by keygen\n"
    "  -o OUT      write to OUT (default: standard output); OUT is replaced only\n"
    "              once the whole cipher text has decrypted\n"
    "  IN          the cipher text (default, or '-': standard input)\n";

int RunEncrypt(std::span<const std::string>, const Console& console) {
    return console.Fail(kExitFailure, "not built yet");
}

int RunDecrypt(std::span<const std::string>, const Console& console) {
    return console.Fail(kExitFailure, "not built yet");
}

}  // namespace veltrim::cli
