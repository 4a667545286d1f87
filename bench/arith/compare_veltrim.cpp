// One side of bench/compare.sh: reads two operands in written form (most
// significant digit first, as typed), computes from text to text with the
// calculator's Calculate, and prints the median seconds of the repeats.  The result
// (for a division: quotient, a line feed, remainder) goes to the output file
// for the script to compare with the other tools.
//
// Usage: arith_compare_veltrim add|sub|mul|divmod A_FILE B_FILE OUT_FILE REPEATS [THREADS]
// (THREADS: for products and divisions; one per core when left out)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "arith/calculator.h"

namespace {

// The file's text in one string of its size (the peak memory that
// bench/compare.sh reports holds no second copy).
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string s(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

veltrim::CalcOutcome Compute(const std::string& op, const std::string& a, const std::string& b, unsigned threads) {
    using namespace veltrim;
    if (op == "add") return Calculate(CalcOperation::kSum, a, b, threads);
    if (op == "sub") return Calculate(CalcOperation::kDifference, a, b, threads);
    if (op == "mul") return Calculate(CalcOperation::kProduct, a, b, threads);
    return Calculate(CalcOperation::kDivision, a, b, threads);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::cerr << "usage: arith_compare_veltrim add|sub|mul|divmod A_FILE B_FILE OUT_FILE REPEATS [THREADS]\n";
        return 2;
    }
    const std::string op = argv[1];
    if (op != "add" && op != "sub" && op != "mul" && op != "divmod") {
        std::cerr << "unknown operation " << op << "\n";
        return 2;
    }
    const std::string a = ReadFile(argv[2]), b = ReadFile(argv[3]);
    const int repeats = std::max(1, std::atoi(argv[5]));
    const unsigned threads = argc == 7 ? static_cast<unsigned>(std::max(1, std::atoi(argv[6]))) : 0;
    std::vector<double> seconds;
    veltrim::CalcOutcome outcome;
    for (int i = 0; i < repeats; ++i) {
        outcome = {};  // the last result's memory goes back before the clock starts
        const auto start = std::chrono::steady_clock::now();
        outcome = Compute(op, a, b, threads);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Written after the clock, in two pieces: joining two texts of millions
    // of digits into one would add a copy that no other tool times.
    std::ofstream out(argv[4], std::ios::binary);
    out << outcome.result << "\n";
    if (op == "divmod") out << outcome.remainder << "\n";
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.9f\n", seconds[seconds.size() / 2]);
    return 0;
}
