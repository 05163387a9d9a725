// The platform on Windows. The standard streams are in text mode, where the C runtime turns a
// CR LF pair read into one LF and each LF written into CR LF (and, as its convention, takes
// Ctrl-Z as the end of input). Faults arrive as structured exceptions, handled by the
// unhandled-exception filter with stack set aside for it.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdlib>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The stack that a stack overflow leaves for writing the report.
constexpr ULONG fault_stack_size = 64 * 1024;

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  switch (exception->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_GUARD_PAGE:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      on_processor_fault(fault_kind::invalid_memory);
    case EXCEPTION_IN_PAGE_ERROR:
      on_processor_fault(fault_kind::bus);
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      on_processor_fault(fault_kind::arithmetic);
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      on_processor_fault(fault_kind::illegal_instruction);
    default:
      return EXCEPTION_CONTINUE_SEARCH;
  }
}

}  // namespace

void use_text_mode() {
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    _setmode(_fileno(stream), _O_TEXT);
  }
}

bool is_regular_file(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

int read_byte(std::FILE* stream) {
  return std::getc(stream);
}

bool read_failed(std::FILE* stream) {
  return std::ferror(stream) != 0;
}

void forget_end(std::FILE* stream) {
  std::clearerr(stream);
}

std::size_t write_bytes(std::FILE* stream, const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, stream);
}

void catch_faults() {
  ULONG reserve = fault_stack_size;
  SetThreadStackGuarantee(&reserve);
  // A fault ends the run with the report, not with the system's crash dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(on_exception);
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  const HANDLE handle =
      GetStdHandle(stream == standard_stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // What text mode would write: each LF as CR LF, sent in pieces of at most a buffer.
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
