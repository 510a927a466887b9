// PNG encoding of a colour layer: the settings the app saves with against libspng's own
// defaults (the plain reference), and the alternatives they were chosen from.
//
// The picture is a realistic colour layer of 1024 x 1285 pixels: white, a few dozen regions
// flat-filled by the bucket (cells bounded by line-art gaps that stay white), and brush
// strokes of the kinds the tools make: soft round stamps, a grainy crayon, spray dots.
//
// Each run reports the time per encode and the file size ("bytes" counter).
//   build-<dir>/bench/bench_png                                   (everything)
//   build-<dir>/bench/bench_png --benchmark_filter='Chosen|SpngDefaults'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/color.h"
#include "platform/storage/png_codec.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 1285;

// zlib strategies and spng filter masks, spelled out so that this file needs no library header.
constexpr int kDefaultStrategy = 0, kFiltered = 1, kHuffmanOnly = 2, kRle = 3;
constexpr int kNoFiltering = 0, kFilterNone = 8, kFilterSub = 16, kFilterUp = 32,
              kFilterPaeth = 128, kFilterAll = 8 | 16 | 32 | 64 | 128;

struct Page {
  std::vector<vel::Rgba32> rgba;
  std::vector<uint8_t> rgb;
};

void BlendOver(vel::Rgba32& dst, vel::Rgba32 colour, float alpha) {
  auto mix = [alpha](uint8_t d, uint8_t s) {
    return static_cast<uint8_t>(std::lround(d + (s - d) * alpha));
  };
  dst.r = mix(dst.r, colour.r);
  dst.g = mix(dst.g, colour.g);
  dst.b = mix(dst.b, colour.b);
  dst.a = std::max(dst.a, static_cast<uint8_t>(std::lround(255 * alpha)));
}

// A round stamp of radius r at (cx, cy); grain > 0 breaks the coverage up like a crayon.
void Stamp(std::vector<vel::Rgba32>& px, float cx, float cy, float r, vel::Rgba32 colour,
           float grain, std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int x0 = std::max(0, static_cast<int>(cx - r)),
      x1 = std::min(kWidth - 1, static_cast<int>(cx + r));
  int y0 = std::max(0, static_cast<int>(cy - r)),
      y1 = std::min(kHeight - 1, static_cast<int>(cy + r));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x - cx, y - cy) / r;
      if (d >= 1.0f) continue;
      float a = d < 0.7f ? 1.0f : (1.0f - d) / 0.3f;  // soft rim
      if (grain > 0) a *= unit(rng) < grain ? 0.0f : 0.6f + 0.4f * unit(rng);
      if (a > 0) BlendOver(px[static_cast<size_t>(y) * kWidth + x], colour, a * 0.9f);
    }
  }
}

Page MakeColouringPage() {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> ux(0.0f, kWidth), uy(0.0f, kHeight), unit(0.0f, 1.0f);
  const vel::Rgba32 palette[] = {{231, 76, 60, 255},  {241, 196, 15, 255},  {46, 204, 113, 255},
                                 {52, 152, 219, 255}, {155, 89, 182, 255},  {230, 126, 34, 255},
                                 {26, 188, 156, 255}, {236, 112, 160, 255}, {121, 85, 72, 255},
                                 {96, 125, 139, 255}, {255, 235, 59, 255},  {0, 150, 136, 255}};
  constexpr int kCells = 40;
  struct Seed {
    float x, y;
    vel::Rgba32 fill;
    bool filled;
  };
  std::vector<Seed> seeds;
  for (int i = 0; i < kCells; ++i) {
    seeds.push_back({ux(rng), uy(rng), palette[rng() % std::size(palette)], unit(rng) < 0.75f});
  }

  Page page;
  page.rgba.assign(static_cast<size_t>(kWidth) * kHeight, vel::Rgba32(255, 255, 255, 255));
  // Bucket fills: each cell of the line art filled flat, except the 3-pixel gaps under its lines.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      float d1 = 1e30f, d2 = 1e30f;
      int nearest = 0;
      for (int i = 0; i < kCells; ++i) {
        float d = std::hypot(x - seeds[i].x, y - seeds[i].y);
        if (d < d1) {
          d2 = d1;
          d1 = d;
          nearest = i;
        } else if (d < d2) {
          d2 = d;
        }
      }
      if (d2 - d1 < 3.0f || !seeds[nearest].filled) continue;
      page.rgba[static_cast<size_t>(y) * kWidth + x] = seeds[nearest].fill;
    }
  }
  // Brush strokes along smooth random paths: soft brushes, crayons, and one spray.
  for (int s = 0; s < 14; ++s) {
    vel::Rgba32 colour = palette[rng() % std::size(palette)];
    float x = ux(rng), y = uy(rng), heading = unit(rng) * 6.2832f;
    float radius = 6.0f + 16.0f * unit(rng);
    float grain = s % 3 == 2 ? 0.35f : 0.0f;
    int steps = 150 + static_cast<int>(rng() % 200);
    for (int i = 0; i < steps; ++i) {
      heading += (unit(rng) - 0.5f) * 0.25f;
      x += std::cos(heading) * 2.0f;
      y += std::sin(heading) * 2.0f;
      Stamp(page.rgba, x, y, radius, colour, grain, rng);
    }
  }
  {
    vel::Rgba32 colour = palette[3];
    float cx = ux(rng), cy = uy(rng);
    for (int i = 0; i < 3000; ++i) {
      float a = unit(rng) * 6.2832f, r = 60.0f * std::sqrt(unit(rng));
      Stamp(page.rgba, cx + r * std::cos(a), cy + r * std::sin(a), 1.5f, colour, 0.0f, rng);
    }
  }
  page.rgb.reserve(page.rgba.size() * 3);
  for (const vel::Rgba32& p : page.rgba) page.rgb.insert(page.rgb.end(), {p.r, p.g, p.b});
  return page;
}

const Page& ColouringPage() {
  static const Page page = MakeColouringPage();
  return page;
}

void EncodeRgba(benchmark::State& state, vel::PngEncodeOptions options) {
  const Page& page = ColouringPage();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = vel::EncodePngRgba(page.rgba, kWidth, kHeight, options);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void EncodeRgb(benchmark::State& state, vel::PngEncodeOptions options) {
  const Page& page = ColouringPage();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = vel::EncodePngRgb(page.rgb, kWidth, kHeight, options);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Decode(benchmark::State& state, vel::PngEncodeOptions options) {
  const Page& page = ColouringPage();
  std::vector<uint8_t> png = vel::EncodePngRgba(page.rgba, kWidth, kHeight, options);
  for (auto _ : state) {
    auto image = vel::DecodePng(png);
    benchmark::DoNotOptimize(image->pixels.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}

constexpr vel::PngEncodeOptions kSpngDefaults = vel::PngEncodeOptions::LibraryDefaults();
constexpr vel::PngEncodeOptions kChosen{};
constexpr vel::PngEncodeOptions Opt(int level, int strategy, int filter) {
  return {level, strategy, filter};
}

// The reference and the app's settings.
BENCHMARK_CAPTURE(EncodeRgba, SpngDefaults, kSpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeRgba, Chosen, kChosen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeRgb, SpngDefaults, kSpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeRgb, Chosen, kChosen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, SpngDefaults, kSpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Chosen, kChosen)->Unit(benchmark::kMillisecond);

// The alternatives: level / strategy / filter choice.
#define VEL_SWEEP(name, level, strategy, filter) \
  BENCHMARK_CAPTURE(EncodeRgba, name, Opt(level, strategy, filter))->Unit(benchmark::kMillisecond)
VEL_SWEEP(L1_default_all, 1, kDefaultStrategy, kFilterAll);
VEL_SWEEP(L1_default_none, 1, kDefaultStrategy, kFilterNone);
VEL_SWEEP(L1_default_sub, 1, kDefaultStrategy, kFilterSub);
VEL_SWEEP(L1_default_up, 1, kDefaultStrategy, kFilterUp);
VEL_SWEEP(L1_default_nofilter, 1, kDefaultStrategy, kNoFiltering);
VEL_SWEEP(L1_filtered_all, 1, kFiltered, kFilterAll);
VEL_SWEEP(L1_rle_all, 1, kRle, kFilterAll);
VEL_SWEEP(L1_rle_up, 1, kRle, kFilterUp);
VEL_SWEEP(L1_rle_sub, 1, kRle, kFilterSub);
VEL_SWEEP(L1_rle_nofilter, 1, kRle, kNoFiltering);
VEL_SWEEP(L1_huffman_up, 1, kHuffmanOnly, kFilterUp);
VEL_SWEEP(L1_rle_sub_up, 1, kRle, kFilterSub | kFilterUp);
VEL_SWEEP(L1_filtered_up, 1, kFiltered, kFilterUp);
VEL_SWEEP(L2_default_up, 2, kDefaultStrategy, kFilterUp);
VEL_SWEEP(L3_default_up, 3, kDefaultStrategy, kFilterUp);
VEL_SWEEP(L4_default_up, 4, kDefaultStrategy, kFilterUp);
VEL_SWEEP(L6_default_up, 6, kDefaultStrategy, kFilterUp);
VEL_SWEEP(L6_rle_up, 6, kRle, kFilterUp);
VEL_SWEEP(L9_default_up, 9, kDefaultStrategy, kFilterUp);

}  // namespace

BENCHMARK_MAIN();
