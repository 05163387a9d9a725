// Fuzzes the number reader: any bytes give a 32-bit value, data_error or end_error; what is
// left unread is the input's own tail; a value written back in decimal reads back the same.
#include "console/number_reader.h"

#include "console/errors.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace saladorium;
  using namespace saladorium::fuzzing;
  fuzz_input input = split(data, size);
  bind_input(input.text, input.regular_file);
  bool read = false;
  std::int32_t value = 0;
  try {
    get(value);
    read = true;
  } catch (const data_error&) {
  } catch (const end_error&) {
  }
  const std::string rest = unread();
  require(input.text.ends_with(rest));
  if (read) {
    std::string decimal = std::to_string(value);
    bind_input(decimal, input.regular_file);
    std::int32_t again = 0;
    get(again);
    require(again == value);
    require(unread().empty());
  }
  return 0;
}
