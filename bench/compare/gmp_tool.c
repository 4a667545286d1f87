/* GMP's side of bench/compare.sh: the same operation from decimal text to
 * decimal text (mpz_set_str, the operation, mpz_get_str), median seconds of
 * the repeats on stdout, the result in OUT_FILE.
 * Usage: gmp_tool add|sub|mul|divmod A_FILE B_FILE OUT_FILE REPEATS */
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Reads the whole file and strips trailing newlines and carriage returns so that mpz_set_str sees
   only the number's text; it exits with status 2 if the file cannot be opened or is read short. */
static char* read_file(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) { perror(path); exit(2); }
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* s = malloc(n + 1);
    if (fread(s, 1, n, f) != (size_t)n) exit(2);
    fclose(f);
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
    /* The n + 1 bytes allocated leave room for this terminator after the trimmed length. */
    s[n] = 0;
    return s;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

/* Orders doubles for qsort as -1, 0 or 1. */
static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc != 6) { fprintf(stderr, "usage: gmp_tool add|sub|mul|divmod A B OUT REPEATS\n"); return 2; }
    const char* op = argv[1];
    char* a_text = read_file(argv[2]);
    char* b_text = read_file(argv[3]);
    int repeats = atoi(argv[5]);
    /* A count below 1, or text that atoi reads as 0, runs once. */
    if (repeats < 1) repeats = 1;
    double* seconds = malloc(sizeof(double) * repeats);
    char *out = NULL, *out2 = NULL;
    for (int i = 0; i < repeats; ++i) {
        /* Frees the previous repeat's strings, so only the last repeat's result is written out. */
        free(out);
        free(out2);
        out = out2 = NULL;
        mpz_t a, b, r, q;
        mpz_inits(a, b, r, q, NULL);
        /* The timed span covers parsing the decimal text and printing the result, not only the
           operation. */
        double start = now();
        mpz_set_str(a, a_text, 10);
        mpz_set_str(b, b_text, 10);
        if (!strcmp(op, "add")) mpz_add(r, a, b);
        else if (!strcmp(op, "sub")) mpz_sub(r, a, b);
        else if (!strcmp(op, "mul")) mpz_mul(r, a, b);
        else mpz_tdiv_qr(q, r, a, b);
        if (!strcmp(op, "divmod")) out2 = mpz_get_str(NULL, 10, q);
        out = mpz_get_str(NULL, 10, r);
        seconds[i] = now() - start;
        mpz_clears(a, b, r, q, NULL);
    }
    FILE* f = fopen(argv[4], "wb");
    if (out2) fprintf(f, "%s\n", out2);
    fprintf(f, "%s\n", out);
    fclose(f);
    qsort(seconds, repeats, sizeof(double), by_value);
    /* Median index: with 4 repeats this is seconds[2], the upper of the two middle values. */
    printf("%.9f\n", seconds[repeats / 2]);
    return 0;
}
