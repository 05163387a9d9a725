// Fuzzes the whole conversation in-process, standard output bound to memory: whatever the
// input, the output is the invalid-fruit run (38 lines), the invalid-number run (41 lines),
// the conversation up to a prompt when the input ended, or a 70-line run in which every fruit
// is announced once and the last line names the last fruit.
#include <algorithm>
#include <set>

#include "console/errors.h"
#include "console/output.h"
#include "dialogue/saladorium.h"
#include "fuzz_input.h"
#include "salad/fruit.h"
#include "support/transcript.h"

namespace saladorium::fuzzing {
namespace {

using namespace saladorium::testing;

// Checks the 27 salad lines and the closing of a normal run.
void require_salad(std::string_view salad) {
  require(salad.ends_with(closing));
  salad.remove_suffix(closing.size());
  constexpr std::string_view added = " was added to the fruit salad.\n";
  constexpr std::string_view last = " was the last fruit, and it was added to the fruit salad.\n";
  std::set<std::string_view> announced;
  for (std::size_t line = 0; line + 1 < fruit_count; ++line) {
    const std::size_t end = salad.find(added);
    require(end != std::string_view::npos);
    announced.insert(salad.substr(0, end));
    salad.remove_prefix(end + added.size());
  }
  require(salad.ends_with(last));
  announced.insert(salad.substr(0, salad.size() - last.size()));
  require(announced.size() == fruit_count);
  for (const std::string_view name : announced) {
    require(std::find(fruit_names.begin(), fruit_names.end(), name) != fruit_names.end());
  }
}

}  // namespace
}  // namespace saladorium::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace saladorium;
  using namespace saladorium::fuzzing;
  fuzz_input input = split(data, size);
  bind_input(input.text, input.regular_file);
  bool ended = false;
  try {
    saladorium::saladorium();
  } catch (const end_error&) {
    ended = true;
  }
  const std::string output = testing::written_on(platform::standard_stream::output);

  const std::string asked_fruit = std::string(opening) + std::string(first_question);
  const std::string asked_number = asked_fruit + "\n" + std::string(second_question);
  if (ended) {
    require(output == asked_fruit || output == asked_number);
  } else if (output != invalid_fruit_run() && output != invalid_number_run()) {
    require(output.starts_with(asked_number + "\n"));
    require_salad(std::string_view(output).substr(asked_number.size() + 1));
  }
  return 0;
}
