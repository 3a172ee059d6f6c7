#pragma once

#include <benchmark/benchmark.h>

// Real frames of real play on the real kit (play_frames_bench.cpp). kit_bench.cpp
// registers it after its own benchmarks, whose kits shut SDL down as they end: this
// one keeps its game between runs.
void BM_RealPlayFrame(benchmark::State& state);
