// The process entry. The command line is ignored: the conversation has no options.
#include "dialogue/saladorium.h"
#include "frame/frame.h"

namespace {

// The program's name and version, for `strings` to tell which build it is; never shown.
[[gnu::used]] constexpr char version_line[] = SALADORIUM_VERSION_LINE;

}  // namespace

int main() {
  return saladorium::run_program(saladorium::saladorium);
}
