// The web side, compiled to WebAssembly by emscripten. The page's conversation is the console:
// standard input is the answers sent from the answer field, and both outputs go into the
// conversation as written. Line ends are LF.
//
// A read waits for the page's next byte with Asyncify: the call yields to the event loop and
// resumes when the byte comes, so the page never freezes and the program stays straight-line
// code. A worker blocked on Atomics.wait would need a cross-origin-isolated page (server
// headers), and the site must work from any static host and from a file.
//
// A processor fault is a trap that ends the WebAssembly call; the page catches it, names its
// kind and calls saladorium_fault_trapped, which runs the fault handler on a fresh stack.
#include <emscripten.h>

#include <atomic>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The handler given to catch_faults, for the page to call after a trap.
std::atomic<fault_handler> the_handler = nullptr;

// The byte put back on standard input, or end_of_stream if none; the page has no put-back.
int pushed_back = end_of_stream;

// The fault kind that the page names by number, in fault_kind's order.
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

// The page's side of the console, in JavaScript, which clang-format would take for C++.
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

// The page's conversation stays after the run: nothing to close.
bool close_output(standard_stream stream) {
  return stream != standard_stream::input;
}

bool catch_faults(fault_handler handler) {
  the_handler = handler;
  return true;
}

// The page's calls have no system error number.
int last_system_error() {
  return 0;
}

// The page's Content-Security-Policy already confines the program to the page's functions.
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
