// The dialogue: the whole conversation of one run, from the welcome banner to the closing
// line, and the one place that handles invalid answers.
#ifndef SALADORIUM_DIALOGUE_SALADORIUM_H_
#define SALADORIUM_DIALOGUE_SALADORIUM_H_

namespace saladorium {

// Greets, builds and lists the ring, asks for the first fruit and the counting interval,
// and announces the salad; an answer that is no fruit name, no whole number, or outside 1 to
// 999 ends the conversation with the invalid-input message instead. Returns normally in both
// cases; every other error (end_error, device_error, storage_error) leaves it unhandled.
// Gives back the ring's storage on every way out.
void saladorium();

}  // namespace saladorium

#endif  // SALADORIUM_DIALOGUE_SALADORIUM_H_
