// The Windows side. The standard streams are in text mode: the C runtime reads CR LF as LF,
// writes LF as CR LF, and takes Ctrl-Z as the end of input. Input goes through stdin's stream
// (stream_input.cpp), output to the descriptors, still in text mode (descriptor_output.cpp).
// Faults arrive as structured exceptions in the unhandled-exception filter, with stack set
// aside; any other exception falls through to the previous filter.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/descriptor_output.h"
#include "platform/platform.h"
#include "platform/stream_input.h"

namespace saladorium::platform {

namespace {

// The stack left after a stack overflow, for writing the report.
constexpr ULONG fault_stack_size = 64 * 1024;

// The handler given to catch_faults and the filter it replaced, kept here as a filter gets no
// argument of ours.
std::atomic<fault_handler> the_handler = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

// The fault kind of an exception code, or nothing if it is no processor fault.
std::optional<fault_kind> kind_of(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_GUARD_PAGE:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return fault_kind::invalid_memory;
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return fault_kind::bus;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return fault_kind::arithmetic;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return fault_kind::illegal_instruction;
    default:
      return std::nullopt;
  }
}

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  const std::optional<fault_kind> kind = kind_of(exception->ExceptionRecord->ExceptionCode);
  if (kind) the_handler.load()({*kind});
  return previous_filter != nullptr ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// Puts descriptor `fd` in text mode if it is open. Returns false if refused.
bool use_text_mode(int fd) {
  return fd < 0 || _setmode(fd, _O_TEXT) != -1;
}

}  // namespace

bool set_up_standard_streams() {
  bool text_mode = true;
  // A stream the program was started without has no descriptor: nothing to set.
  for (std::FILE* file : {stdin, stdout, stderr}) {
    text_mode = use_text_mode(_fileno(file)) && text_mode;
  }
  return text_mode;
}

bool is_regular_file(standard_stream stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_of(stream)));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

int getc_of_standard_input() {
  return std::getc(stdin);
}

// In text mode the runtime writes each LF as CR LF and counts only the bytes it was given.
std::ptrdiff_t write_descriptor(int fd, const char* data, std::size_t size) {
  const auto count = static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
  return _write(fd, data, count);
}

int close_descriptor(int fd) {
  return _close(fd);
}

bool catch_faults(fault_handler handler) {
  the_handler = handler;
  ULONG reserve = fault_stack_size;
  const bool stack_kept = SetThreadStackGuarantee(&reserve) != 0;
  // A fault ends the run with our report, not the system's crash dialog; inherited modes stay.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  previous_filter = SetUnhandledExceptionFilter(on_exception);
  return stack_kept;
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  const HANDLE handle =
      GetStdHandle(stream == standard_stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // Text mode by hand: each LF as CR LF, sent a buffer at a time.
  std::array<char, 256> text;
  std::size_t length = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (length + 2 > text.size()) {
      DWORD written = 0;
      WriteFile(handle, text.data(), static_cast<DWORD>(length), &written, nullptr);
      length = 0;
    }
    if (data[i] == '\n') text[length++] = '\r';
    text[length++] = data[i];
  }
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(length), &written, nullptr);
}

void end_now(int status) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  std::_Exit(status);
}

}  // namespace saladorium::platform
