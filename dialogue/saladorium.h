// The dialogue: the whole conversation of one run, from the welcome banner to the closing
// line, and the one place that handles invalid answers.
#ifndef SALADORIUM_DIALOGUE_SALADORIUM_H_
#define SALADORIUM_DIALOGUE_SALADORIUM_H_

namespace saladorium {

// Greets, builds and lists the ring, asks for the first fruit and the interval, and announces
// the salad. An answer that is no fruit name, no whole number, or outside 1 to 999 ends it with
// the invalid-input message instead. Other errors (end, device, storage) propagate. Frees the
// ring on every way out.
void saladorium();

}  // namespace saladorium

#endif  // SALADORIUM_DIALOGUE_SALADORIUM_H_
