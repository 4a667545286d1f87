/* Whole-process time of a command: runs it REPEATS times (output to
 * /dev/null) and prints the median wall-clock seconds of one run, from
 * spawning the process to reaping it.  Used by bench/compare.sh to compare
 * start-up and small operations, where the process is most of the cost.
 * Usage: process_time REPEATS COMMAND [ARGS...] */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: process_time REPEATS COMMAND [ARGS...]\n"); return 2; }
    int repeats = atoi(argv[1]);
    if (repeats < 1) repeats = 1;
    double* seconds = malloc(sizeof(double) * repeats);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (int i = 0; i < repeats; ++i) {
        double start = now();
        pid_t pid;
        if (posix_spawn(&pid, argv[2], &actions, NULL, argv + 2, environ) != 0) { perror(argv[2]); return 2; }
        int status;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "%s failed\n", argv[2]);
            return 1;
        }
        seconds[i] = now() - start;
    }
    qsort(seconds, repeats, sizeof(double), by_value);
    printf("%.9f\n", seconds[repeats / 2]);
    return 0;
}
