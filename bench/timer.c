/* Runs two programs alternately on the same input file, RUNS times each, with standard output
   to /dev/null, and prints for each the median wall time of one run (start-up included),
   then the ratio of the medians.
   Usage: timer RUNS INPUT PROGRAM_A PROGRAM_B */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* Runs `program` once and returns its wall time in seconds. */
static double run_once(const char* program, const char* input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {(char*)program, NULL};
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child;
  if (posix_spawn(&child, program, &actions, NULL, argv, environ) != 0) {
    perror(program);
    exit(2);
  }
  int status;
  waitpid(child, &status, 0);
  clock_gettime(CLOCK_MONOTONIC, &end);
  posix_spawn_file_actions_destroy(&actions);
  return (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s RUNS INPUT PROGRAM_A PROGRAM_B\n", argv[0]);
    return 2;
  }
  const int runs = atoi(argv[1]);
  double* times[2] = {calloc(runs, sizeof(double)), calloc(runs, sizeof(double))};
  // Each pair runs in the other order from the last, as the first of a pair was measured
  // slower than the second on this project's build machine, whichever program it was.
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int p = (i + k) % 2;
      times[p][i] = run_once(argv[3 + p], argv[2]);
    }
  }
  double medians[2];
  for (int p = 0; p < 2; ++p) {
    qsort(times[p], runs, sizeof(double), by_value);
    medians[p] = times[p][runs / 2];
    printf("%-40s median %10.1f us\n", argv[3 + p], medians[p] * 1e6);
  }
  printf("wall-time ratio (first / second): %.3f\n", medians[0] / medians[1]);
  return 0;
}
