// The process entry. The command line is ignored: the conversation has no options.
#include "dialogue/saladorium.h"
#include "frame/frame.h"

namespace {

// The program's name and version, kept in the program so that `strings` tells which build it
// is; the conversation never shows it.
[[gnu::used]] constexpr char version_line[] = SALADORIUM_VERSION_LINE;

}  // namespace

int main() {
  return saladorium::run_program(saladorium::saladorium);
}
