// A test build of the program whose heap runs out after a few ring nodes: the sixth node
// cannot be made.
#include "support/failing_heap.h"

int nodes_until_failure = 5;
