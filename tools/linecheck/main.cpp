// velurim_linecheck: the line-art tool of the asset build.
//
//   threshold <rendered.png> <lineart.png>
//       hard-edged black-on-transparent line art from a rendered drawing (ThresholdLineArt),
//       with the specks at sharp joins inked (InkSpecks)
//   check <name> <lineart.png> <probes> [--simple] [--stamp <file>]
//       checks one line art (CheckLineArt) and, with --simple, the rule for the youngest
//       (CheckSimplePicture; the catalogue's "simple" pictures); writes the stamp file only
//       when it passes
//   stats <lineart.png>
//       one line on stdout: "<colourable regions> <smallest colourable> <smallest enclosed>
//       <line width>" (MeasureLineArt), for the contact sheet
//   thumbnail <lineart.png> <thumbnail.png> <width> <height>
//       the gallery thumbnail (MakeThumbnail)
//   reduce <lineart.png> <out.png> <max width> <max height>
//       the line art reduced by the smallest whole factor that fits the bounds, with the box
//       filter My Studio reduces saved pictures with (store/thumbnail_downscale.h), so the
//       two cover each other exactly on a thumbnail
//   regions <lineart.png> <out.png>
//       a picture of the regions, for finding a leak by eye (RegionsPicture)
//   catalog <catalog.txt> [<lineart dir> <probes dir>]
//       validates the catalogue; with the folders, also checks every picture it lists
//       (<lineart dir>/<name>lineArt.png against <probes dir>/<name>.probes; the "simple"
//       pictures under the simple rule too) and prints each picture's regions (and, for the
//       simple ones, its outline thickness)
//
// Exit status: 0 when all is well, 1 when a check fails or a file cannot be read or written,
// 2 for a wrong command line. Every failure is one line on stderr naming the picture and rule.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/png_codec.h"
#include "store/thumbnail_downscale.h"
#include "tools/linecheck/catalog.h"
#include "tools/linecheck/line_art.h"

namespace {

using vel::Rgba32;
namespace lc = vel::linecheck;

void Fail(const std::string& line) {
  std::fprintf(stderr, "linecheck: %s\n", line.c_str());
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::optional<vel::DecodedImage> ReadPng(const std::string& path) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    Fail(path + ": cannot read the file");
    return std::nullopt;
  }
  std::optional<vel::DecodedImage> image = vel::DecodePng(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!image) Fail(path + ": not a PNG that can be decoded");
  return image;
}

// The assets are written in their smallest lossless form (line art as 1-bit indexed colour,
// thumbnails as grey + alpha): they are made once and sent to every browser on its first visit.
bool WritePng(const std::string& path, const std::vector<Rgba32>& pixels, int w, int h) {
  const std::vector<uint8_t> png = vel::EncodePngCompact(pixels, w, h);
  if (png.empty() ||
      !WriteFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    Fail(path + ": cannot write the PNG");
    return false;
  }
  return true;
}

// Checks one line art; prints one line per issue. True when it passes. With `simple`, the
// rule for the youngest applies too; `stats`, when given, receives the picture's figures.
bool CheckPicture(const std::string& name, const std::string& png_path,
                  const std::string& probes_path, bool simple, lc::PictureStats* stats = nullptr) {
  const std::optional<std::string> probe_text = ReadFile(probes_path);
  if (!probe_text) {
    Fail(name + ": [probe] cannot read " + probes_path);
    return false;
  }
  std::vector<std::string> errors;
  const std::vector<lc::Probe> probes = lc::ParseProbes(*probe_text, &errors);
  for (const std::string& e : errors) Fail(name + ": [probe] " + probes_path + ": " + e);
  if (probes.empty()) Fail(name + ": [probe] " + probes_path + " lists no probe");
  const std::optional<vel::DecodedImage> image = ReadPng(png_path);
  if (!image) return false;
  std::vector<lc::Issue> issues =
      lc::CheckLineArt(image->pixels, image->width, image->height, probes);
  // The outline thickness only where the simple rule asks for it.
  const lc::PictureStats measured =
      lc::MeasureLineArt(image->pixels, image->width, image->height, simple);
  if (stats) *stats = measured;
  if (simple) {
    const std::vector<lc::Issue> more = lc::CheckSimplePicture(measured);
    issues.insert(issues.end(), more.begin(), more.end());
  }
  for (const lc::Issue& issue : issues) Fail(name + ": [" + issue.rule + "] " + issue.message);
  return issues.empty() && errors.empty() && !probes.empty();
}

int Threshold(const std::string& in, const std::string& out) {
  std::optional<vel::DecodedImage> image = ReadPng(in);
  if (!image) return 1;
  lc::ThresholdLineArt(image->pixels);
  lc::InkSpecks(image->pixels, image->width, image->height, lc::CheckRules{}.min_region_pixels);
  return WritePng(out, image->pixels, image->width, image->height) ? 0 : 1;
}

int Stats(const std::string& in) {
  const std::optional<vel::DecodedImage> image = ReadPng(in);
  if (!image) return 1;
  const lc::PictureStats s = lc::MeasureLineArt(image->pixels, image->width, image->height);
  std::printf("%d %d %d %d\n", s.colourable_regions, s.smallest_colourable, s.smallest_enclosed,
              s.line_width);
  return 0;
}

int Thumbnail(const std::string& in, const std::string& out, const std::string& w_text,
              const std::string& h_text) {
  const int w = std::atoi(w_text.c_str()), h = std::atoi(h_text.c_str());
  const std::optional<vel::DecodedImage> image = ReadPng(in);
  if (!image) return 1;
  if (w <= 0 || h <= 0 || w > image->width || h > image->height) {
    Fail(in + ": a thumbnail of " + w_text + " x " + h_text + " cannot be made from it");
    return 1;
  }
  return WritePng(out, lc::MakeThumbnail(image->pixels, image->width, image->height, w, h), w, h)
             ? 0
             : 1;
}

int Reduce(const std::string& in, const std::string& out, const std::string& w_text,
           const std::string& h_text) {
  const int w = std::atoi(w_text.c_str()), h = std::atoi(h_text.c_str());
  const std::optional<vel::DecodedImage> image = ReadPng(in);
  if (!image) return 1;
  const int factor = vel::ThumbnailFactor(image->width, image->height, w, h);
  if (factor <= 0) {
    Fail(in + ": it cannot be reduced to fit " + w_text + " x " + h_text);
    return 1;
  }
  return WritePng(out, vel::DownscaleBox(image->pixels, image->width, image->height, factor),
                  vel::ReducedSide(image->width, factor), vel::ReducedSide(image->height, factor))
             ? 0
             : 1;
}

int Regions(const std::string& in, const std::string& out) {
  const std::optional<vel::DecodedImage> image = ReadPng(in);
  if (!image) return 1;
  return WritePng(out, lc::RegionsPicture(image->pixels, image->width, image->height), image->width,
                  image->height)
             ? 0
             : 1;
}

int CatalogCheck(const std::string& catalog_path, const std::string* art_dir,
                 const std::string* probes_dir) {
  const std::optional<std::string> text = ReadFile(catalog_path);
  if (!text) {
    Fail(catalog_path + ": cannot read the catalogue");
    return 1;
  }
  std::vector<std::string> errors;
  const vel::PictureCatalog catalog = vel::ParsePictureCatalog(*text, &errors);
  for (const std::string& e : errors) Fail(catalog_path + ": " + e);
  bool ok = errors.empty();
  if (art_dir) {
    int failed = 0;
    size_t checked = 0;
    std::printf("%-8s %-22s %7s %9s %9s %5s\n", "group", "picture", "regions", "smallest",
                "pockets", "lines");
    for (const vel::PictureGroup& group : catalog.groups) {
      const bool simple = group.kind == "simple";
      const std::string label =
          group.index < 0 ? group.kind : group.kind + " " + std::to_string(group.index);
      for (const std::string& name : group.names) {
        ++checked;
        lc::PictureStats s;
        if (!CheckPicture(name, *art_dir + "/" + name + "lineArt.png",
                          *probes_dir + "/" + name + ".probes", simple, &s)) {
          ++failed;
        }
        const std::string lines = s.line_width < 0 ? "-" : std::to_string(s.line_width);
        std::printf("%-8s %-22s %7d %9d %9d %5s\n", label.c_str(), name.c_str(),
                    s.colourable_regions, s.smallest_colourable, s.smallest_enclosed,
                    lines.c_str());
      }
    }
    std::fprintf(stderr, "linecheck: %zu picture(s) checked, %d failed\n", checked, failed);
    ok = ok && failed == 0;
  }
  return ok ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: velurim_linecheck threshold <rendered.png> <lineart.png>\n"
               "       velurim_linecheck check <name> <lineart.png> <probes> [--simple]\n"
               "                         [--stamp <file>]\n"
               "       velurim_linecheck stats <lineart.png>\n"
               "       velurim_linecheck thumbnail <lineart.png> <out.png> <width> <height>\n"
               "       velurim_linecheck reduce <lineart.png> <out.png> <max w> <max h>\n"
               "       velurim_linecheck regions <lineart.png> <out.png>\n"
               "       velurim_linecheck catalog <catalog.txt> [<lineart dir> <probes dir>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& cmd = args[0];
  const size_t n = args.size();
  if (cmd == "threshold" && n == 3) return Threshold(args[1], args[2]);
  if (cmd == "thumbnail" && n == 5) return Thumbnail(args[1], args[2], args[3], args[4]);
  if (cmd == "reduce" && n == 5) return Reduce(args[1], args[2], args[3], args[4]);
  if (cmd == "regions" && n == 3) return Regions(args[1], args[2]);
  if (cmd == "catalog" && n == 2) return CatalogCheck(args[1], nullptr, nullptr);
  if (cmd == "catalog" && n == 4) return CatalogCheck(args[1], &args[2], &args[3]);
  if (cmd == "stats" && n == 2) return Stats(args[1]);
  if (cmd == "check" && n >= 4) {
    bool simple = false;
    const std::string* stamp = nullptr;
    for (size_t i = 4; i < n; ++i) {
      if (args[i] == "--simple") {
        simple = true;
      } else if (args[i] == "--stamp" && i + 1 < n) {
        stamp = &args[++i];
      } else {
        return Usage();
      }
    }
    if (!CheckPicture(args[1], args[2], args[3], simple)) return 1;
    if (stamp && !WriteFile(*stamp, "ok\n")) {
      Fail(*stamp + ": cannot write the stamp");
      return 1;
    }
    return 0;
  }
  return Usage();
}
