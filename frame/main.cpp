// The process entry. The command line is ignored: the conversation has no options.
#include "dialogue/saladorium.h"
#include "frame/frame.h"

int main() {
  return saladorium::run_program(saladorium::saladorium);
}
