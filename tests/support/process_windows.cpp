// Runs the built program as a separate Windows process, its standard handles bound to a
// temporary disk file or an anonymous pipe, as the tests ask. Only what Windows offers in the
// same terms is supported: standard input from a file or a pipe, standard output to a file, a
// pipe, or a pipe whose reading end is already closed (stdout_kind::closed).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/process.h"

namespace saladorium::testing {

namespace {

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A temporary disk file, removed when its last handle closes; the child inherits the handle.
HANDLE temporary_file() {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "sal", 0, path);
  return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inheritable, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// Everything `handle` holds from its start, for a file, or until its writers close, for a pipe.
std::string read_all(HANDLE handle, bool from_start) {
  if (from_start) SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0)
    text.append(chunk, got);
  return text;
}

// The command line that starts `program`; a path that the build wrote in Unix form (under
// wine) is reached through drive Z:, where wine shows the Unix file system.
std::string command_line(const run_options& options) {
  std::string program = options.program;
  if (program.starts_with('/')) program.insert(0, "Z:");
  for (char& c : program)
    if (c == '/') c = '\\';
  std::string line = "\"" + program + "\"";
  for (const std::string& argument : options.arguments)
    line += " \"" + argument + "\"";
  return line;
}

// A pipe whose end `child_end` (0 reads, 1 writes) the child inherits and the other end stays
// here.
void make_pipe(HANDLE ends[2], int child_end) {
  CreatePipe(&ends[0], &ends[1], &inheritable, 65536);
  SetHandleInformation(ends[1 - child_end], HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

run_result run_program(std::string_view input, const run_options& options) {
  HANDLE in_pipe[2] = {nullptr, nullptr};
  HANDLE out_pipe[2] = {nullptr, nullptr};
  HANDLE in = nullptr;
  HANDLE out = nullptr;
  if (options.input == stdin_kind::pipe) {
    make_pipe(in_pipe, 0);
    in = in_pipe[0];
  } else {
    EXPECT_EQ(options.input, stdin_kind::regular_file) << "not offered on Windows";
    in = temporary_file();
    DWORD written = 0;
    WriteFile(in, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    SetFilePointer(in, 0, nullptr, FILE_BEGIN);
  }
  if (options.output == stdout_kind::regular_file) {
    out = temporary_file();
  } else {
    EXPECT_TRUE(options.output == stdout_kind::pipe || options.output == stdout_kind::closed)
        << "not offered on Windows";
    make_pipe(out_pipe, 1);
    out = out_pipe[1];
    if (options.output == stdout_kind::closed) CloseHandle(out_pipe[0]);
  }
  const HANDLE err = temporary_file();

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::string line = command_line(options);
  // Under wine, on a busy machine, starting a process now and then fails at once (seen once in
  // some hundreds of starts); it is tried three times before the test fails.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &process) != 0;
  }
  EXPECT_TRUE(started) << line << ": error " << GetLastError();
  run_result result{"", "", -1};
  if (options.input == stdin_kind::pipe) {
    CloseHandle(in_pipe[0]);
    DWORD written = 0;
    WriteFile(in_pipe[1], input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(in_pipe[1]);
  }
  if (options.output != stdout_kind::regular_file) {
    CloseHandle(out_pipe[1]);
    if (options.output == stdout_kind::pipe) {
      result.out = read_all(out_pipe[0], false);
      CloseHandle(out_pipe[0]);
    }
  }
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.exit_status = static_cast<int>(status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  if (options.output == stdout_kind::regular_file) {
    result.out = read_all(out, true);
    CloseHandle(out);
  }
  if (options.input == stdin_kind::regular_file) CloseHandle(in);
  result.err = read_all(err, true);
  CloseHandle(err);
  return result;
}

}  // namespace saladorium::testing
