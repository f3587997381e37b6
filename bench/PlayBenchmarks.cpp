// In-process benchmarks of the game's own work, linked with the bench kit (no window, no
// present): a new floor, one play frame while walking and with the map held, and for each frame
// a plain fill of as many pixels as its rectangles cover, the floor for that drawing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/PlayScript.h"
#include "platform/Platform.h"

namespace {

constexpr int SEED = 20240601;
constexpr int CALIBRATION_FRAMES = 20000;

double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A Play built once; newFloor again and again. Each call is also timed on its own for the
// median, since a floor that needs more tries costs more.
void newFloor(benchmark::State& state) {
    SeedRandom(SEED);
    Play play;
    std::vector<double> calls;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        play.newFloor();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(play);
        calls.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    state.counters["call_median_ns"] = medianOf(calls);
}

void playFrame(benchmark::State& state, PlayScript::Mode mode) {
    SeedRandom(SEED);
    auto play = std::make_unique<Play>();
    PlayScript script(mode);
    script.frame(play);  // so that C counts as held from the first timed frame
    for (auto _ : state) {
        script.frame(play);
        benchmark::ClobberMemory();
    }
}

// The pixels that one frame's rectangles cover, on average over many frames of the script.
long long pixelsPerFrame(PlayScript::Mode mode) {
    SeedRandom(SEED);
    auto play = std::make_unique<Play>();
    PlayScript script(mode);
    script.frame(play);
    const long long before = rectanglePixels();
    countPixels(true);
    for (int i = 0; i < CALIBRATION_FRAMES; ++i) {
        script.frame(play);
    }
    countPixels(false);
    return (rectanglePixels() - before) / CALIBRATION_FRAMES;
}

// `pixels` written with std::fill_n into the same back buffer, from its start, as often over as
// it takes.
void plainFill(benchmark::State& state, long long pixels) {
    BackBuffer& buffer = benchBuffer();
    const long long size = static_cast<long long>(buffer.width) * buffer.height;
    std::uint32_t color = 0;
    for (auto _ : state) {
        for (long long left = pixels; left > 0; left -= size) {
            std::fill_n(buffer.pixels, std::min(left, size), color);
        }
        ++color;
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!startBenchKit()) {
        std::fprintf(stderr, "play_bench: no Japanese font (install fonts-ipafont-gothic)\n");
        return 1;
    }
    const long long walkingPixels = pixelsPerFrame(PlayScript::Mode::Walking);
    const long long mapPixels = pixelsPerFrame(PlayScript::Mode::MapHeld);
    benchmark::RegisterBenchmark("newFloor", newFloor);
    benchmark::RegisterBenchmark("playFrame/walking", playFrame, PlayScript::Mode::Walking);
    benchmark::RegisterBenchmark("plainFill/walking", plainFill, walkingPixels);
    benchmark::RegisterBenchmark("playFrame/map", playFrame, PlayScript::Mode::MapHeld);
    benchmark::RegisterBenchmark("plainFill/map", plainFill, mapPixels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endBenchKit();
    return 0;
}
