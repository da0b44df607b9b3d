// tunkel-render's fade modes:
//   --fade N --size WxH [--background FILE.bmp] [--tint] [--seed S]
//          --at K1,K2,...|--every M --out PREFIX [--format png]
//   --fade N --thumbnail [--tint] --out PREFIX [--format png]
//   --sheet [--tint] --out FILE.bmp [--format png]
// Full-screen writes PREFIX-K after step K; the thumbnail writes PREFIX-F (F = 0..24) of the
// visible 96 x 72 after each frame; the sheet is the settings window's export layout.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/random.h"
#include "fades/sheet.h"
#include "tools/render/modes.h"
#include "tools/render/test_desktop.h"

#ifdef TUNKEL_RENDER_PNG
#include <png.h>
#endif

namespace render {
namespace {

// Holds two usage lines in one string. The callers print "tunkel-render" only before the first, so
// the second carries the program name itself.
const char kFadeUsage[] =
    "--fade N --size WxH [--background FILE.bmp] [--tint] [--seed S] "
    "--at K1,K2,...|--every M --out PREFIX [--format png]\n"
    "  tunkel-render --fade N --thumbnail [--tint] --out PREFIX [--format png]";
const char kSheetUsage[] = "--sheet [--tint] --out FILE.bmp [--format png]";

// Prints the reason and both usages to stderr, and returns the exit status so that a caller can
// end with "return Bad(...)".
int Bad(const std::string& why) {
  std::fprintf(stderr, "tunkel-render: %s\nusage:\n  tunkel-render %s\n  tunkel-render %s\n",
               why.c_str(), kFadeUsage, kSheetUsage);
  return kBadInput;
}

bool Has(const std::vector<std::string>& args, const char* flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

// A whole decimal number, nothing else.
bool ParseInt(const std::string& s, long long& out) {
  // At most 12 characters stay far inside the range of long long, so strtoll cannot overflow here.
  // Callers still check their own range before they narrow the result to int.
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12x" leaves end on the "x" and is
  // rejected.
  return *end == '\0';
}

bool ParseList(const std::string& s, std::vector<int>& out) {
  std::size_t pos = 0;
  // The test is <= so that an empty last item is still looked at and refused: "0,10," reaches pos
  // 5, equal to its size, and ParseInt fails on the empty rest. For "0,10" the items end at 1 and
  // 4, then pos becomes 5 and the loop stops.
  while (pos <= s.size()) {
    const std::size_t comma = std::min(s.find(',', pos), s.size());
    long long v;
    // The upper limit keeps the cast to int below from losing bits. Whether a step exists in the
    // run is checked by the caller, which knows N.
    if (!ParseInt(s.substr(pos, comma - pos), v) || v < 0 || v > 1'000'000'000) return false;
    out.push_back(static_cast<int>(v));
    pos = comma + 1;
  }
  return !out.empty();
}

// The 24 bits of every pixel, top row first.
bool WritePng(const std::string& path, const canvas::Bitmap& b, std::string* error) {
#ifdef TUNKEL_RENDER_PNG
  // The cast comes first so that the whole product is computed in size_t. Rows are packed without
  // padding, three bytes per pixel.
  std::vector<png_byte> rgb(static_cast<std::size_t>(b.Width()) * b.Height() * 3);
  std::size_t i = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint32_t p = b.Row(y)[x];  // 0x00RRGGBB
      rgb[i++] = static_cast<png_byte>(p >> 16);
      rgb[i++] = static_cast<png_byte>(p >> 8);
      rgb[i++] = static_cast<png_byte>(p);
    }
  // The simplified libpng API needs the structure zeroed, with version set, before the call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(b.Width());
  image.height = static_cast<png_uint_32>(b.Height());
  image.format = PNG_FORMAT_RGB;
  // The first 0 asks for no conversion to 8 bits, the second is the row stride, where 0 means
  // tightly packed rows as filled above. The null pointer is the colour map, which RGB output does
  // not use.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    return false;
  }
  return true;
#else
  (void)b;
  *error = path + ": this build writes no PNG";
  return false;
#endif
}

struct Output {
  std::string prefix;
  bool png = false;

  // Takes the name without its extension and adds the one that fits the format. A failure is
  // reported here, so callers only turn false into exit status 1.
  bool Write(const std::string& name, const canvas::Bitmap& b) const {
    std::string error;
    const std::string path = name + (png ? ".png" : ".bmp");
    const bool ok = png ? WritePng(path, b, &error) : canvas::WriteBmp(path, b, &error);
    if (!ok) std::fprintf(stderr, "tunkel-render: %s\n", error.c_str());
    return ok;
  }
};

// --out and --format, shared by all fade modes.
bool ReadOutput(const std::vector<std::string>& args, Output& out, std::string& why) {
  // OptionValue sets this flag but never clears it, so one test after several lookups covers them
  // all.
  bool missing = false;
  out.prefix = OptionValue(args, "--out", &missing);
  const std::string format = OptionValue(args, "--format", &missing);
  // The comma expression stores the reason in why and then returns false.
  if (missing) return why = "an option lacks its value", false;
  if (out.prefix.empty()) return why = "--out is missing", false;
  if (!format.empty() && format != "png" && format != "bmp")
    return why = "--format takes png or bmp", false;
  out.png = format == "png";
#ifndef TUNKEL_RENDER_PNG
  // Refused before any drawing, so the caller answers with the bad-input status instead of failing
  // at the first picture.
  if (out.png) return why = "this build writes no PNG", false;
#endif
  return true;
}

// Takes one draw from rng, so with --tint the set-up that follows starts one draw later for the
// same seed.
canvas::Colour PickTint(fades::Random& rng) {
  return fades::ThumbnailTint(rng.Below(6));
}

// A Colour has red in its lowest byte, the reverse of the pixel order in WritePng: r = 255 alone
// prints as 0x0000FF.
std::string ColourText(canvas::Colour c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", c);
  return buf;
}

int RunFullScreen(const std::vector<std::string>& args, int fade) {
  bool missing = false;
  const std::string size = OptionValue(args, "--size", &missing);
  const std::string background = OptionValue(args, "--background", &missing);
  const std::string seed_text = OptionValue(args, "--seed", &missing);
  const std::string at = OptionValue(args, "--at", &missing);
  const std::string every = OptionValue(args, "--every", &missing);
  Output out;
  std::string why;
  if (missing) return Bad("an option lacks its value");
  if (!ReadOutput(args, out, why)) return Bad(why);
  // Equal emptiness means that both were given or neither was; either way the choice of steps is
  // not clear.
  if (at.empty() == every.empty()) return Bad("give exactly one of --at and --every");

  // Zero stands for "no --size given" until the background or the check below settles it.
  int W = 0, H = 0;
  if (!size.empty()) {
    const std::size_t x = size.find('x');
    long long w, h;
    // The test for a missing x must come first, as the substr calls rely on its position.
    // "1024x768" splits at 4 into "1024" and "768". At the upper limit the picture has 2^28
    // pixels, a count that still fits in an int.
    if (x == std::string::npos || !ParseInt(size.substr(0, x), w) ||
        !ParseInt(size.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
      return Bad("--size takes WxH, for example 1024x768");
    W = static_cast<int>(w);
    H = static_cast<int>(h);
  }
  canvas::Bitmap picture;
  if (!background.empty()) {
    std::string error;
    if (!canvas::ReadBmp(background, picture, &error)) return Bad(error);
    // Without --size the background sets the size, so the comparison on the next line can fail
    // only when --size was given, and its message always has a size to show.
    if (W == 0) W = picture.Width(), H = picture.Height();
    if (picture.Width() != W || picture.Height() != H) return Bad("the background is not " + size);
  } else {
    if (W == 0) return Bad("--size is missing");
    picture = TestDesktop(W, H);
  }
  // Runs without --seed all start from seed 1. The range check below lets the later cast to 32
  // bits keep the value whole.
  long long seed = 1;
  if (!seed_text.empty() && (!ParseInt(seed_text, seed) || seed < 0 || seed > 0xFFFFFFFFLL))
    return Bad("--seed takes a number 0 .. 4294967295");

  fades::Random rng(static_cast<std::uint32_t>(seed));
  // The run's draws in the driver's order: the tint colour first, then the set-up.
  const canvas::Colour colour = Has(args, "--tint") ? PickTint(rng) : 0x000000;
  // The set-up draws from the same generator as the tint, so one seed fixes both. Moving or adding
  // a draw above this line changes the run that a given seed produces.
  const fades::Run run = fades::SetUp(fade, W, H, [&](int n) { return rng.Below(n); });

  // One flag per step, so --at may name steps in any order or twice, and each is still written
  // once, in step order.
  std::vector<bool> wanted(static_cast<std::size_t>(run.N), false);
  if (!at.empty()) {
    std::vector<int> steps;
    if (!ParseList(at, steps)) return Bad("--at takes step numbers like 0,10,20");
    for (int k : steps) {
      // ParseList has already refused negative numbers, so this check is enough to keep the index
      // below inside wanted.
      if (k >= run.N)
        return Bad("step " + std::to_string(k) + " is beyond the last step " +
                   std::to_string(run.N - 1));
      wanted[static_cast<std::size_t>(k)] = true;
    }
  } else {
    long long m;
    if (!ParseInt(every, m) || m < 1) return Bad("--every takes a positive step interval");
    // k is long long because m may have up to 12 digits, and adding it to an int could overflow.
    for (long long k = 0; k < run.N; k += m) wanted[static_cast<std::size_t>(k)] = true;
    // The last step is included even when the interval misses it: with N = 50 and --every 20 the
    // steps are 0, 20, 40 and 49.
    wanted.back() = true;
  }

  std::printf("N=%d\ncolour=%s\n", run.N, ColourText(colour).c_str());
  // Only a run whose state is a BarCut has delays to print; for other fades the line is left out.
  if (const auto* cut = std::get_if<fades::BarCut>(&run.state)) {
    std::printf("delays=");
    for (std::size_t i = 0; i < cut->delays.size(); ++i)
      std::printf("%s%d", i ? "," : "", cut->delays[i]);
    std::printf("\n");
  }

  // The canvas draws into picture itself, which is why picture can be written out directly after a
  // step.
  canvas::BitmapCanvas c(picture);
  c.SetBrushAndPenColour(colour);
  c.SetPenWidth(1);
  // Steps that are not wanted are drawn too, since picture is never reset and each step works on
  // what the earlier ones left. A failed write ends the run, but pictures already written stay on
  // disk.
  for (int k = 0; k < run.N; ++k) {
    fades::Step(run, k, c);
    if (wanted[static_cast<std::size_t>(k)] &&
        !out.Write(out.prefix + "-" + std::to_string(k), picture))
      return 1;
  }
  return 0;
}

// The visible 96 x 72 of a thumbnail surface.
canvas::Bitmap Visible(const canvas::Bitmap& surface) {
  // Copies the top left corner: the first v.Width() pixels of each of the first v.Height() rows.
  // The surface must be at least that large.
  canvas::Bitmap v(fades::kThumbnailWidth, fades::kThumbnailHeight);
  for (int y = 0; y < v.Height(); ++y) std::copy_n(surface.Row(y), v.Width(), v.Row(y));
  return v;
}

// Writes the cleared surface as frame 0, then draws the frames in order on that same surface and
// writes each one. The tint follows from the fade number, so no random draw and no seed are
// involved.
int RunThumbnail(const std::vector<std::string>& args, int fade) {
  Output out;
  std::string why;
  if (!ReadOutput(args, out, why)) return Bad(why);
  const canvas::Colour colour = Has(args, "--tint") ? fades::ThumbnailTint(fade) : 0x000000;
  canvas::Bitmap surface(fades::kThumbnailSurfaceSize, fades::kThumbnailSurfaceSize);
  canvas::BitmapCanvas c(surface);
  fades::PrepareThumbnailSurface(c);
  fades::ThumbnailClear(c);
  if (!out.Write(out.prefix + "-0", Visible(surface))) return 1;
  for (int f = 1; f <= fades::kThumbnailFrames; ++f) {
    fades::ThumbnailFrame(fade, f, colour, c);
    if (!out.Write(out.prefix + "-" + std::to_string(f), Visible(surface))) return 1;
  }
  return 0;
}

// The first argument that is neither a known option nor the value of one, or empty.
std::string Unknown(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                    const std::vector<std::string>& switches) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::find(valued.begin(), valued.end(), args[i]) != valued.end()) {
      // Skips the value, whatever it looks like. If the option comes last, this steps past the end
      // and the loop finishes; the missing value is then left for OptionValue to report.
      ++i;
    } else if (std::find(switches.begin(), switches.end(), args[i]) == switches.end()) {
      return args[i];
    }
  }
  return {};
}

int RunFade(const std::vector<std::string>& args) {
  const bool thumbnail = Has(args, "--thumbnail");
  // The thumbnail list is shorter, so options such as --size or --at are refused together with
  // --thumbnail instead of being ignored.
  const std::string unknown =
      thumbnail ? Unknown(args, {"--fade", "--out", "--format"}, {"--thumbnail", "--tint"})
                : Unknown(args,
                          {"--fade", "--size", "--background", "--seed", "--at", "--every", "--out",
                           "--format"},
                          {"--tint"});
  if (!unknown.empty()) return Bad("unknown or misplaced argument " + unknown);
  bool missing = false;
  const std::string fade_text = OptionValue(args, "--fade", &missing);
  long long fade;
  // The order matters: fade gets its value in ParseInt, so the range tests must follow it. An
  // absent value is empty and fails there as well.
  if (missing || !ParseInt(fade_text, fade) || fade < 1 || fade > fades::kFadeCount)
    return Bad("--fade takes a fade number 1 to 23");
  if (thumbnail) return RunThumbnail(args, static_cast<int>(fade));
  return RunFullScreen(args, static_cast<int>(fade));
}

int RunSheet(const std::vector<std::string>& args) {
  const std::string unknown = Unknown(args, {"--out", "--format"}, {"--sheet", "--tint"});
  if (!unknown.empty()) return Bad("unknown or misplaced argument " + unknown);
  bool missing = false;
  // Used as the complete file name; unlike Output::Write, no extension is added to it.
  const std::string path = OptionValue(args, "--out", &missing);
  const std::string format = OptionValue(args, "--format", &missing);
  if (missing || path.empty()) return Bad("--sheet needs --out FILE.bmp");
  if (!format.empty() && format != "png" && format != "bmp")
    return Bad("--format takes png or bmp");
  const bool tint = Has(args, "--tint");

  // Sized once and not changed afterwards, because the canvases draw into these elements and a
  // reallocation would move them.
  std::vector<canvas::Bitmap> surfaces(fades::kFadeCount);
  canvas::Bitmap sheet = fades::NewSheet();
  std::vector<canvas::BitmapCanvas> canvases;
  canvases.reserve(surfaces.size());
  for (auto& s : surfaces) {
    // The bitmap must get its size before the canvas is made on it.
    s = canvas::Bitmap(fades::kThumbnailSurfaceSize, fades::kThumbnailSurfaceSize);
    canvases.emplace_back(s);
    fades::PrepareThumbnailSurface(canvases.back());
  }
  // Frame 0 clears all, then each frame d is drawn for all fades and placed in column d.
  for (auto& c : canvases) fades::ThumbnailClear(c);
  // A surface holds only its latest frame, so it has to be placed on the sheet before the next d
  // is drawn. Fades count from 1 and the vectors from 0, hence n - 1: fade 23 uses element 22.
  for (int d = 1; d <= fades::kThumbnailFrames; ++d) {
    for (int n = 1; n <= fades::kFadeCount; ++n) {
      const canvas::Colour colour = tint ? fades::ThumbnailTint(n) : 0x000000;
      fades::ThumbnailFrame(n, d, colour, canvases[static_cast<std::size_t>(n - 1)]);
    }
    for (int n = 1; n <= fades::kFadeCount; ++n)
      fades::PlaceOnSheet(sheet, d, n, surfaces[static_cast<std::size_t>(n - 1)]);
  }
  std::string error;
  const bool ok =
      format == "png" ? WritePng(path, sheet, &error) : canvas::WriteBmp(path, sheet, &error);
  if (!ok) {
    std::fprintf(stderr, "tunkel-render: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Constructing these objects registers the modes before main looks for one. Nothing else refers to
// them by name.
const RenderMode kFadeMode("--fade", kFadeUsage, RunFade);
const RenderMode kSheetMode("--sheet", kSheetUsage, RunSheet);

}  // namespace
}  // namespace render
