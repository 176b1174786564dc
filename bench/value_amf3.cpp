// Cost of decoding and encoding a level's section data, and of the member
// reads game code does on values.
#include <benchmark/benchmark.h>

#include "platform/value/amf3.h"
#include "platform/value/json.h"
#include "platform/value/value.h"

namespace {

// A section list shaped like an empire's: n records with a few arrays each.
val::Value sections(int n) {
  // With n = 60 this makes 60 records holding 720 coins and 480 background entries in all. Coins
  // mix fractional x with whole y, so both kinds of number are covered.
  val::Value list = val::Value::array();
  for (int i = 0; i < n; ++i) {
    val::Value coins = val::Value::array();
    for (int c = 0; c < 12; ++c) coins.push(val::Value::object({{"x", 100.5 * c}, {"y", -140 - c}}));
    val::Value bg = val::Value::array();
    for (int b = 0; b < 8; ++b)
      bg.push(val::Value::object({{"name", "lantern"}, {"flipped", b % 2 == 0}, {"x", 37 * b}, {"y", -20}}));
    // The coin and background arrays are made anew for each record. AMF 3 can encode a repeated
    // object as a short reference, so sharing one array between records could shrink the data
    // being measured.
    list.push(val::Value::object({{"name", "section" + std::to_string(i)},
                                  {"type", i % 4},
                                  {"ground", "4,1,3,0,2"},
                                  {"background", bg},
                                  {"platforms", val::Value::array({val::Value::object({{"x", 10}, {"level", 1}, {"size", 3}})})},
                                  {"coins", coins},
                                  {"objects", val::Value::array()}}));
  }
  return list;
}

void BM_Amf3Read(benchmark::State& state) {
  // Encoded once, outside the loop, so that only decoding is timed; the size of this buffer is
  // also the base of the bytes-per-second figure.
  auto bytes = val::amf3::write(sections(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto r = val::amf3::read(bytes);
    benchmark::DoNotOptimize(r.value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Amf3Read)->Arg(60);

void BM_Amf3Write(benchmark::State& state) {
  auto v = sections(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The buffer is new in each iteration, so allocating and freeing it is part of the time.
    auto bytes = val::amf3::write(v);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_Amf3Write)->Arg(60);

void BM_JsonWrite(benchmark::State& state) {
  auto v = sections(static_cast<int>(state.range(0)));
  // Both strings outlive the iterations and are handed to each call again, unlike the AMF 3 buffer
  // above.
  std::string text, error;
  for (auto _ : state) {
    val::writeJson(v, text, error, 1);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_JsonWrite)->Arg(60);

void BM_MemberReads(benchmark::State& state) {
  val::Value vars = val::Value::object({{"empire", "china"}, {"challenge", "kill"}, {"star", 2}, {"coins", 130},
                                        {"time", 61.5}, {"tutorial", false}});
  for (auto _ : state) {
    // Two reads of whole numbers and one of 61.5, which toInt must convert.
    int sum = vars.getInt("star") + vars.getInt("coins") + vars["time"].toInt();
    // The strings are equal, so this times a comparison that succeeds.
    bool k = vars["challenge"].looseEquals("kill");
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(k);
  }
}
BENCHMARK(BM_MemberReads);

void BM_NumberToString(benchmark::State& state) {
  double d = 0.1;
  for (auto _ : state) {
    auto s = val::numberToString(d);
    benchmark::DoNotOptimize(s.data());
    // Moves on to a new number each time (0.1, 1.47, 2.84), so the timing does not rest on a
    // single value's digits.
    d += 1.37;
  }
}
BENCHMARK(BM_NumberToString);

}  // namespace
