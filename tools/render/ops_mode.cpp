// tunkel-render --ops SCRIPT --out FILE.bmp: replays a canvas script with our canvas.
#include <cstdio>
#include <string>

#include "canvas/canvas.h"
#include "canvas/script.h"
#include "tools/render/modes.h"

namespace render {
namespace {

// Gives "a/b" for "a/b/s.txt" and an empty string for a bare file name.
std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int RunOps(const std::vector<std::string>& args) {
  bool missing = false;
  const std::string script_path = OptionValue(args, "--ops", &missing);
  const std::string out_path = OptionValue(args, "--out", &missing);
  if (missing || script_path.empty() || out_path.empty()) {
    std::fprintf(stderr, "tunkel-render: --ops needs SCRIPT and --out FILE.bmp\n");
    return kBadInput;
  }
  canvas::script::Script script;
  std::string error;
  canvas::Bitmap bitmap;
  // The starting picture is built only if the script parsed, and it gets the script's folder as
  // well. Either failure counts as bad input, and no output file has been touched yet.
  if (!canvas::script::ParseFile(script_path, script, &error) ||
      !canvas::script::InitialPicture(script, DirOf(script_path), bitmap, &error)) {
    std::fprintf(stderr, "tunkel-render: %s\n", error.c_str());
    return kBadInput;
  }
  // Play draws through this canvas into bitmap, which is then written out.
  canvas::BitmapCanvas canvas(bitmap);
  canvas::script::Play(script, canvas);
  if (!canvas::WriteBmp(out_path, bitmap, &error)) {
    std::fprintf(stderr, "tunkel-render: %s\n", error.c_str());
    // Removes whatever a failed write may have left, so that no partial picture remains under the
    // output name.
    std::remove(out_path.c_str());
    return 1;
  }
  return 0;
}

// Registers the mode during static initialisation, as the fade modes do.
const RenderMode kOps("--ops", "--ops SCRIPT --out FILE.bmp", RunOps);

}  // namespace
}  // namespace render
