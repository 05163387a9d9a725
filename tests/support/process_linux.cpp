#include "support/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/launcher.h"
#include "support/streams.h"

namespace saladorium::testing {

namespace {

// Makes `fd` the descriptor `target` in the child, or closes `target` when `fd` is -1.
void bind_fd(int fd, int target) {
  if (fd < 0) {
    close(target);
  } else if (fd != target) {
    dup2(fd, target);
    close(fd);
  }
}

int open_stdin(std::string_view input, stdin_kind kind, int& pipe_writer) {
  switch (kind) {
    case stdin_kind::regular_file: {
      std::FILE* file = open_input(input, input_kind::regular_file);
      const int fd = dup(fileno(file));
      std::fclose(file);
      return fd;
    }
    case stdin_kind::pipe: {
      int ends[2];
      if (pipe(ends) != 0) return -1;
      pipe_writer = ends[1];
      return ends[0];
    }
    case stdin_kind::closed:
      return -1;
    case stdin_kind::directory:
      return open("/", O_RDONLY | O_DIRECTORY);
  }
  return -1;
}

// Writes into pipe end `fd` until it is full; returns how many bytes that took.
std::size_t fill_pipe(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const char chunk[512] = {};
  std::size_t filled = 0;
  for (ssize_t n; (n = write(fd, chunk, sizeof chunk)) > 0;)
    filled += n;
  fcntl(fd, F_SETFL, flags);
  return filled;
}

int open_stdout(stdout_kind kind, std::FILE* capture, int& pipe_reader, std::size_t& filler) {
  switch (kind) {
    case stdout_kind::regular_file:
      return dup(fileno(capture));
    case stdout_kind::pipe:
    case stdout_kind::full_pipe:
    case stdout_kind::closed_pipe: {
      int ends[2];
      if (pipe(ends) != 0) return -1;
      pipe_reader = ends[0];
      if (kind == stdout_kind::full_pipe) filler = fill_pipe(ends[1]);
      if (kind == stdout_kind::closed_pipe) {
        close(pipe_reader);
        pipe_reader = -1;
      }
      return ends[1];
    }
    case stdout_kind::full_device:
      return open("/dev/full", O_WRONLY);
    case stdout_kind::closed:
      return -1;
  }
  return -1;
}

std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
    text.append(chunk, n);
  return text;
}

std::string contents_of(std::FILE* file) {
  std::rewind(file);
  return rest_of(file);
}

// Waits until process `pid` has ended, without collecting its status, for at most two seconds
// (a program whose report waits for room in a pipe never ends by itself).
void wait_until_ended(pid_t pid) {
  for (int tries = 0; tries < 200; ++tries) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return;
    usleep(10'000);
  }
}

// Makes the calling child PID 1 of a new PID namespace: it forks, the parent waits and ends
// as its child ended (128 + the signal where one ended it), and the child goes on as PID 1.
// Ends with no_pid_namespace where the namespace cannot be made.
void become_init() {
  if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) {
    _exit(no_pid_namespace);
  }
  const pid_t init = fork();
  if (init == 0) return;
  int status = 0;
  if (init < 0 || waitpid(init, &status, 0) != init) _exit(no_pid_namespace);
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

void start_program(const char* program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const char* const* word = program_launcher; *word != nullptr; ++word) {
    argv.push_back(const_cast<char*>(*word));
  }
  argv.push_back(const_cast<char*>(program));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

bool wait_until_sleeping(int pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    if (state == "S") return true;
    usleep(10'000);
  }
  return false;
}

run_result run_program(std::string_view input, const run_options& options) {
  // The test itself outlives a program that stops reading its input early.
  signal(SIGPIPE, SIG_IGN);
  std::FILE* out_capture = std::tmpfile();
  std::FILE* err_capture = std::tmpfile();
  int pipe_writer = -1;
  int pipe_reader = -1;
  const int in_fd = open_stdin(input, options.input, pipe_writer);
  std::size_t filler = 0;
  const int out_fd = open_stdout(options.output, out_capture, pipe_reader, filler);
  const int err_fd = options.close_error ? -1 : dup(fileno(err_capture));

  const pid_t child = fork();
  if (child == 0) {
    if (pipe_writer >= 0) close(pipe_writer);
    if (pipe_reader >= 0) close(pipe_reader);
    bind_fd(in_fd, 0);
    bind_fd(out_fd, 1);
    bind_fd(err_fd, 2);
    signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    signal(SIGABRT, options.ignore_sigabrt ? SIG_IGN : SIG_DFL);
    for (const std::string& setting : options.environment) {
      putenv(const_cast<char*>(setting.c_str()));
    }
    if (options.as_init) become_init();
    start_program(options.program, options.arguments);
  }
  for (const int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) close(fd);
  }
  if (pipe_writer >= 0) {
    // The program may stop reading early; what it leaves unread is simply dropped.
    (void)!write(pipe_writer, input.data(), input.size());
    close(pipe_writer);
  }
  if (options.fault_signal != 0 && wait_until_sleeping(child)) {
    kill(child, options.fault_signal);
    // Reading now could make room for a blocked write before the signal interrupts it.
    wait_until_ended(child);
  }
  run_result result{};
  if (pipe_reader >= 0) {
    result.out = read_all(pipe_reader).substr(filler);
    close(pipe_reader);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (options.output == stdout_kind::regular_file) result.out = contents_of(out_capture);
  result.err = contents_of(err_capture);
  std::fclose(out_capture);
  std::fclose(err_capture);
  return result;
}

}  // namespace saladorium::testing
