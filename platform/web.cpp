// The platform in a web page, compiled to WebAssembly by emscripten. The page's conversation is
// the console: standard input is the answers that the visitor sends from the page's answer
// field, and standard output and standard error go into the conversation as they are written.
// Line ends are LF in and out.
//
// A read waits for the page's next byte with Asyncify: the call returns to the page's event
// loop while it waits and resumes when the byte comes, so the page never freezes and the
// program stays one straight sequence, as on a console. A worker blocked on Atomics.wait would
// do the same, but needs a cross-origin-isolated page (special headers from the server), and
// this site must work from any static host and from a file.
//
// A processor fault is a trap that ends the WebAssembly call; the page catches it, names its
// kind and calls saladorium_fault_trapped, which runs the program's fault handler anew on a
// fresh stack.
#include <emscripten.h>

#include <atomic>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The handler that catch_faults was given, for the page to call after a trap.
std::atomic<fault_handler> the_handler = nullptr;

// The byte put back on standard input, or end_of_stream when there is none. The page has no
// put-back of its own.
int pushed_back = end_of_stream;

// The processor fault that the page names by number, in the order of fault_kind.
fault_kind kind_named(int kind) {
  switch (kind) {
    case 1:
      return fault_kind::bus;
    case 2:
      return fault_kind::arithmetic;
    case 3:
      return fault_kind::illegal_instruction;
    default:
      return fault_kind::invalid_memory;
  }
}

// The page's side of the console, in JavaScript. clang-format would take its bodies for C++.
// clang-format off
// The next byte of the answers sent (0 to 255), or -1 at an end of input.
EM_ASYNC_JS(int, page_read_byte, (), { return await Module.saladorium.readByte(); });

// Adds `size` bytes at `data` to the conversation: standard output (1) or standard error (2).
EM_JS(void, page_write, (int stream, const char* data, std::size_t size), {
  Module.saladorium.write(stream, HEAPU8.slice(data, data + size));
});

// Tells the page that the run ended with `status`, and unwinds the WebAssembly call.
EM_JS(void, page_end, (int status), {
  Module.saladorium.end(status);
  throw 'unwind';
});
// clang-format on

// The page's number for an output stream: standard output 1, standard error 2.
int page_number(standard_stream stream) {
  return stream == standard_stream::error ? 2 : 1;
}

}  // namespace

bool set_up_standard_streams() {
  return true;
}

bool is_regular_file(standard_stream /*stream*/) {
  return false;
}

int read_byte(standard_stream stream) {
  if (stream != standard_stream::input) return read_failure;
  if (pushed_back != end_of_stream) {
    const int c = pushed_back;
    pushed_back = end_of_stream;
    return c;
  }
  const int c = page_read_byte();
  return c < 0 ? end_of_stream : c;
}

bool put_back(standard_stream stream, int byte) {
  if (stream != standard_stream::input || pushed_back != end_of_stream) return false;
  pushed_back = byte;
  return true;
}

bool write_bytes(standard_stream stream, const char* data, std::size_t size) {
  if (stream == standard_stream::input) return false;
  page_write(page_number(stream), data, size);
  return true;
}

// The page's view of the conversation stays as it is after the run: nothing to close.
bool close_output(standard_stream stream) {
  return stream != standard_stream::input;
}

bool catch_faults(fault_handler handler) {
  the_handler = handler;
  return true;
}

// The page's calls do not fail for a reason of the system's.
int last_system_error() {
  return 0;
}

// The page's Content-Security-Policy confines the program already: it can reach nothing but
// the page's own functions.
bool confine() {
  return false;
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  page_write(page_number(stream), data, size);
}

void end_now(int status) {
  page_end(status);
  __builtin_unreachable();
}

}  // namespace saladorium::platform

// Called by the page after a trap of the kind it names (0 invalid memory, 1 bus, 2 arithmetic,
// 3 illegal instruction): ends the run through the program's fault handler, if it has one.
extern "C" EMSCRIPTEN_KEEPALIVE void saladorium_fault_trapped(int kind) {
  using namespace saladorium::platform;
  const fault_handler handler = the_handler.load();
  if (handler != nullptr) handler({kind_named(kind)});
}
