// Microbenchmarks of the program's own work: the salad for a few intervals, and the two
// readers on typical and long answers, on the tests' memory platform: input comes from memory,
// and output is kept there, the record cleared on each iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "console/number_reader.h"
#include "console/output.h"
#include "platform/memory.h"
#include "salad/fruit.h"
#include "salad/josephus.h"
#include "salad/ring.h"

namespace saladorium {
namespace {

constexpr fruit_io system_settings{.default_width = 0, .default_setting = type_set::upper_case};

void ring_and_salad(benchmark::State& state) {
  testing::reset_memory_platform();
  for (auto _ : state) {
    testing::memory.written = {};
    testing::memory.write_sizes.clear();
    linkedlist list;
    createfruitlist(list);
    josephusremoval(list, fruit::apple, static_cast<number>(state.range(0)), system_settings);
    disposefruitlist(list);
  }
}
BENCHMARK(ring_and_salad)->Arg(1)->Arg(27)->Arg(999);

// Reads one value of type T from `text` per iteration.
template <typename T>
void read_value(benchmark::State& state, std::string& text) {
  for (auto _ : state) {
    testing::script_input({text});
    T value{};
    get(value);
    benchmark::DoNotOptimize(value);
  }
}

void read_number(benchmark::State& state, std::string text) {
  read_value<std::int32_t>(state, text);
}
void read_fruit(benchmark::State& state, std::string text) {
  read_value<fruit>(state, text);
}

BENCHMARK_CAPTURE(read_number, decimal_3, std::string("3\n"));
BENCHMARK_CAPTURE(read_number, based_with_exponent, std::string("16#1F#E1\n"));
BENCHMARK_CAPTURE(read_number, digits_255, std::string(254, '0') + "7\n");
BENCHMARK_CAPTURE(read_fruit, watermelon, std::string("watermelon\n"));

}  // namespace
}  // namespace saladorium
