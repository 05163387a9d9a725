// Fuzzes the fruit name reader: any bytes give a fruit, data_error or end_error; a fruit's
// name is exactly the word consumed, folded to capitals; what is left unread is the input's
// own tail, so nothing was put back that was not read.
#include "salad/fruit.h"

#include "console/enum_literal_reader.h"
#include "console/errors.h"
#include "fuzz_input.h"

namespace saladorium::fuzzing {
namespace {

// The consumed text without what may stand before a value.
std::string_view word_of(std::string_view consumed, bool regular_file) {
  std::size_t start = 0;
  while (start < consumed.size() &&
         (consumed[start] == ' ' || consumed[start] == '\t' || consumed[start] == '\n' ||
          (regular_file && consumed[start] == '\f'))) {
    ++start;
  }
  return consumed.substr(start);
}

}  // namespace
}  // namespace saladorium::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace saladorium;
  using namespace saladorium::fuzzing;
  fuzz_input input = split(data, size);
  bind_input(input.text, input.regular_file);
  std::string name;
  try {
    fruit item{};
    get(item);
    name = std::string(name_of(item));
  } catch (const data_error&) {
  } catch (const end_error&) {
  }
  const std::string rest = unread();
  require(rest.size() <= input.text.size());
  const std::string_view consumed =
      std::string_view(input.text).substr(0, input.text.size() - rest.size());
  require(input.text.ends_with(rest));
  if (!name.empty()) {
    std::string folded;
    for (const char c : word_of(consumed, input.regular_file)) {
      folded.push_back(static_cast<char>(fold_to_capital(static_cast<unsigned char>(c))));
    }
    require(folded == name);
  }
  return 0;
}
