#!/usr/bin/env python3
"""The straightforward way, for comparison with cipher_bench: one built-in
pow() per plain byte when encrypting and one per record when decrypting, with
the same 16/16-digit key and the same record format (a length character
50 + L, then the L digits units first).  Its rate does not depend on the
amount, so decryption runs on a sample of the records (sizes below) and gives MB/s
of cipher text, as cipher_bench does."""
import argparse
import random
import time

N = 38366402236027710346381258844449  # 4348816551678199 * 8822262742083751
E = 13
D = 29512617104636690134847665448077


def encrypt(plain: bytes) -> bytes:
    out = bytearray()
    for m in plain:
        digits = str(pow(m, E, N))[::-1]
        out.append(50 + len(digits))
        out += digits.encode()
    return bytes(out)


def decrypt(cipher: bytes) -> bytes:
    out = bytearray()
    p = 0
    while p < len(cipher):
        length = cipher[p] - 50
        value = int(cipher[p + 1:p + 1 + length][::-1])
        out.append(pow(value, D, N))
        p += length + 1
    return bytes(out)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--encrypt-bytes", type=int, default=10_000_000, help="plain bytes to encrypt")
    parser.add_argument("--decrypt-bytes", type=int, default=100_000, help="plain bytes whose records to decrypt (the whole 10 MB would take many minutes)")
    args = parser.parse_args()

    plain = random.Random(20261217).randbytes(args.encrypt_bytes)
    start = time.perf_counter()
    cipher = encrypt(plain)
    seconds = time.perf_counter() - start
    print(f"python pow encrypt: {len(plain)} bytes -> {len(cipher)} bytes of cipher text in {seconds:.2f} s: "
          f"{len(cipher) / seconds / 1e6:.2f} MB/s of cipher text")

    sample = encrypt(plain[:args.decrypt_bytes])
    start = time.perf_counter()
    back = decrypt(sample)
    seconds = time.perf_counter() - start
    assert back == plain[:args.decrypt_bytes]
    print(f"python pow decrypt: {len(sample)} bytes of cipher text in {seconds:.2f} s: "
          f"{len(sample) / seconds / 1e6:.2f} MB/s of cipher text")


if __name__ == "__main__":
    main()
