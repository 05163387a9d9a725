// The program on long inputs piped in on the fly: blanks and line ends before the answers, a
// huge number, a huge word. Each is read in constant memory: the peak resident size stays that
// of a tiny run (about a megabyte) after tens of megabytes (bench/compare reads 1 GiB).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/process.h"
#include "support/streams.h"
#include "support/transcript.h"

namespace saladorium::testing {
namespace {

struct streamed_run {
  std::string out;
  int exit_status;
  long peak_kib;  // the program's peak resident size once the long part was sent
};

// The peak resident size of process `pid` so far, in KiB.
long peak_kib_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Waits until `capture` holds at least `size` bytes, so that the program is known to run and
// to have asked its first question; gives up after ten seconds.
void wait_for_output(std::FILE* capture, std::size_t size) {
  struct stat status {};
  for (int tries = 0; tries < 1000; ++tries) {
    if (fstat(fileno(capture), &status) == 0 && static_cast<std::size_t>(status.st_size) >= size) {
      return;
    }
    usleep(10'000);
  }
}

// Writes `pattern` `repeats` times on `fd`, 64 KiB at a time; stops early if the reader is
// gone.
void send_repeated(int fd, std::string_view pattern, std::size_t repeats) {
  if (repeats == 0) return;
  std::string chunk;
  while (chunk.size() < std::size_t{1} << 16)
    chunk += pattern;
  const std::size_t per_chunk = chunk.size() / pattern.size();
  for (std::size_t sent = 0; sent < repeats; sent += per_chunk) {
    const std::size_t count = std::min(per_chunk, repeats - sent) * pattern.size();
    if (write(fd, chunk.data(), count) != static_cast<ssize_t>(count)) return;
  }
}

// Runs the program with `head`, `pattern` repeated `repeats` times and then `tail` as its
// standard input, through a pipe. The peak is read while the program waits for the tail.
streamed_run run_streamed(std::string_view head, std::string_view pattern, std::size_t repeats,
                          std::string_view tail) {
  signal(SIGPIPE, SIG_IGN);
  std::FILE* out_capture = std::tmpfile();
  int ends[2];
  if (pipe(ends) != 0) return {"", -1, -1};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[1]);
    dup2(ends[0], 0);
    dup2(fileno(out_capture), 1);
    start_program(SALADORIUM_PROGRAM, {});
  }
  close(ends[0]);
  (void)!write(ends[1], head.data(), head.size());
  send_repeated(ends[1], pattern, repeats);
  wait_for_output(out_capture, opening.size() + first_question.size());
  usleep(100'000);  // let the program take what is left in the pipe
  const long peak = peak_kib_of(child);
  (void)!write(ends[1], tail.data(), tail.size());
  close(ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  std::rewind(out_capture);
  streamed_run run{rest_of(out_capture), WIFEXITED(status) ? WEXITSTATUS(status) : -1, peak};
  std::fclose(out_capture);
  return run;
}

TEST(scale, LongInputsInConstantMemory) {
  const streamed_run tiny = run_streamed("", "", 0, "apple 3\n");
  ASSERT_EQ(tiny.out, apple_3_run());
  ASSERT_GT(tiny.peak_kib, 0);

  struct long_case {
    const char* name;
    std::string_view head;
    std::string_view pattern;
    std::size_t repeats;
    std::string_view tail;
    std::string expected;
  };
  const long_case cases[] = {
      {"32 MiB of blanks and line ends", "", " \t \n", std::size_t{1} << 23, "apple 3\n",
       apple_3_run()},
      {"a 20 MB number", "apple\n", "9999999999", 2'000'000, "\n", invalid_number_run()},
      {"a 20 MB word", "", "watermelon", 2'000'000, "\n3\n", invalid_fruit_run()},
  };
  for (const long_case& c : cases) {
    SCOPED_TRACE(c.name);
    const streamed_run run = run_streamed(c.head, c.pattern, c.repeats, c.tail);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_GT(run.peak_kib, 0);
    // A long input fills standard input's 64 KiB buffer, which a tiny run barely touches, and
    // two runs of a small static program differ by as much again (the same tiny run peaked at
    // 636 to 712 KiB on i386 run natively): a tenth of the program's size, plus both.
    EXPECT_LE(run.peak_kib, tiny.peak_kib * 11 / 10 + 128)
        << "tiny run: " << tiny.peak_kib << " KiB";
    std::printf("%s: peak %ld KiB, tiny run %ld KiB\n", c.name, run.peak_kib, tiny.peak_kib);
  }
}

}  // namespace
}  // namespace saladorium::testing
