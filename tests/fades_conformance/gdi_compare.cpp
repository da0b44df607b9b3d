/*
 * Plays one recorded script twice, once in process on a BitmapCanvas and once through the
 * gdi-replay program under Wine, and reports where the pictures differ. CompareWithGdi drives it:
 * the script goes to a file, both sides yield one digest per checkpoint, and digests are compared
 * as hex text. Only if some differ does a second round fetch actual bitmaps, for a limited number
 * of checkpoints, and count pixels. Script file, BMPs and the GDI prefix share the caller's
 * folder, so each case needs its own. Outcome carries either an error text or the mismatches that
 * Report turns into a message.
 */
#include "tests/fades_conformance/gdi_compare.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "canvas/canvas.h"
#include "canvas/script.h"

namespace conformance {
namespace {

// FNV-1a over each pixel's four bytes (colour bits only), as gdi-replay --digest prints it.
std::uint64_t Digest(const canvas::Bitmap& b) {
  std::uint64_t hash = 1469598103934665603ull;
  const std::size_t n = static_cast<std::size_t>(b.Width()) * b.Height();
  const std::uint32_t* p = b.Data();
  for (std::size_t i = 0; i < n; ++i) {
    // Bits above the colour are masked off so they cannot cause a mismatch. Bytes go in lowest
    // first: 0x123456 feeds 56, 34, 12 and then a zero.
    const std::uint32_t v = p[i] & 0xFFFFFFu;
    for (int k = 0; k < 4; ++k) {
      hash ^= (v >> (8 * k)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// Appends the command's output to `out` and succeeds only on exit status 0. On failure the output
// read so far stays in `out`, and the caller uses it as the error text.
bool RunCapture(const std::string& command, std::string& out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  return pclose(pipe) == 0;
}

// Our canvas's picture after each checkpoint line; `keep` selects which pictures to return
// (digests are returned for all).
bool PlayOurs(const canvas::script::Script& script, const std::filesystem::path& dir,
              const std::vector<int>& lines, std::vector<std::uint64_t>& digests,
              const std::map<int, bool>& keep, std::map<int, canvas::Bitmap>& kept,
              std::string& error) {
  canvas::Bitmap b;
  if (!canvas::script::InitialPicture(script, dir.string(), b, &error)) return false;
  canvas::BitmapCanvas c(b);
  std::size_t next = 0;
  // Must run at the moment the canvas shows the state after lines[next]; it stores the digest and
  // moves on to the next checkpoint.
  auto snapshot = [&]() {
    digests.push_back(Digest(b));
    if (keep.count(lines[next])) kept[lines[next]] = b;
    ++next;
  };
  for (const auto& command : script.commands) {
    while (next < lines.size() && lines[next] < command.line) snapshot();
    canvas::script::Apply(command, c);
  }
  while (next < lines.size()) snapshot();
  return true;
}

}  // namespace

std::string GdiReplayPath() {
  std::string path = TUNKEL_GDI_REPLAY_PATH;
  // The environment variable overrides the build setting, even when set to an empty string, which
  // then counts as no replay program.
  if (const char* env = std::getenv("TUNKEL_GDI_REPLAY")) path = env;
  if (path.empty() || !std::filesystem::exists(path)) return {};
  return path;
}

std::filesystem::path ScratchDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(TUNKEL_SCRATCH_DIR) / name;
  // Removes leftovers of an earlier run, so an old BMP cannot be read as this run's result.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

Outcome CompareWithGdi(const std::string& replay, const std::filesystem::path& dir,
                       const Recording& recording) {
  Outcome out;
  const std::filesystem::path script_path = dir / "script.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before Wine
  // opens it.
  std::ofstream(script_path) << recording.script;

  canvas::script::Script script;
  if (!canvas::script::Parse(recording.script, script, &out.error)) return out;

  std::string lines;
  for (int l : recording.checkpoints) lines += (lines.empty() ? "" : ",") + std::to_string(l);
  std::string gdi_text;
  const std::string command = "wine " + Quote(replay) + " " + Quote(script_path.string()) +
                              " --snapshots " + lines + " --digest 2>&1";
  if (!RunCapture(command, gdi_text)) {
    out.error = "gdi-replay failed: " + gdi_text;
    return out;
  }
  std::map<int, std::string> gdi;  // line -> digest
  std::istringstream in(gdi_text);
  int line;
  std::string digest;
  while (in >> line >> digest) {
    if (!digest.empty() && digest.back() == '\r') digest.pop_back();
    gdi[line] = digest;
  }

  std::vector<std::uint64_t> ours;
  std::map<int, canvas::Bitmap> none;
  // With an empty `keep` no bitmaps are stored, only digests, one per checkpoint in order; ours[i]
  // therefore belongs to checkpoints[i].
  if (!PlayOurs(script, dir, recording.checkpoints, ours, {}, none, out.error)) return out;

  std::map<int, bool> differing_lines;
  for (std::size_t i = 0; i < recording.checkpoints.size(); ++i) {
    const int l = recording.checkpoints[i];
    char mine[20];
    // Sixteen zero-padded lower-case digits, since the comparison below is between strings.
    std::snprintf(mine, sizeof mine, "%016llx", static_cast<unsigned long long>(ours[i]));
    // A checkpoint without a GDI digest ends the comparison as an error instead of counting as a
    // mismatch.
    if (!gdi.count(l)) {
      out.error = "gdi-replay printed no digest for line " + std::to_string(l) + ":\n" + gdi_text;
      return out;
    }
    ++out.compared;
    if (gdi[l] != mine) {
      out.mismatches.push_back({i, l, recording.labels[i], -1, {}});
      differing_lines[l] = true;
    }
  }
  if (out.mismatches.empty()) return out;

  // Pixel comparison of the first few differing checkpoints.
  std::map<int, bool> detail;
  std::string detail_lines;
  // At most eight checkpoints get the pixel comparison; later mismatches keep -1 and are reported
  // by label and line alone.
  for (std::size_t i = 0; i < out.mismatches.size() && i < 8; ++i) {
    detail[out.mismatches[i].line] = true;
    detail_lines += (detail_lines.empty() ? "" : ",") + std::to_string(out.mismatches[i].line);
  }
  std::string ignored;
  const std::string prefix = (dir / "gdi").string();
  // The exit status is not needed here: a picture that was not written fails to load below and its
  // mismatch keeps -1.
  RunCapture("wine " + Quote(replay) + " " + Quote(script_path.string()) + " --snapshots " +
                 detail_lines + " --prefix " + Quote(prefix) + " 2>&1",
             ignored);
  std::vector<std::uint64_t> again;
  std::map<int, canvas::Bitmap> mine;
  std::string error;
  PlayOurs(script, dir, recording.checkpoints, again, detail, mine, error);
  for (auto& m : out.mismatches) {
    if (!detail.count(m.line)) continue;
    canvas::Bitmap theirs;
    if (!canvas::ReadBmp(prefix + "-" + std::to_string(m.line) + ".bmp", theirs)) continue;
    const canvas::Bitmap& b = mine[m.line];
    canvas::WriteBmp((dir / ("ours-" + std::to_string(m.line) + ".bmp")).string(), b);
    if (theirs.Width() != b.Width() || theirs.Height() != b.Height()) continue;
    // Replaces the -1 only once both pictures are there and equal in size, so -1 still means that
    // no pixels were compared.
    m.differing = 0;
    std::ostringstream first;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) != theirs.Pixel(x, y)) {
          // Every differing pixel is counted, but only the first five, row by row from y = 0, are
          // written out.
          if (m.differing++ < 5) {
            char buf[80];
            std::snprintf(buf, sizeof buf, " (%d,%d) ours 0x%06X gdi 0x%06X", x, y, b.Pixel(x, y),
                          theirs.Pixel(x, y));
            first << buf;
          }
        }
    m.first = first.str();
  }
  return out;
}

std::string Outcome::Report() const {
  std::ostringstream o;
  o << mismatches.size() << " of " << compared << " checkpoints differ from GDI:\n";
  for (const auto& m : mismatches) {
    o << "  " << m.label << " (script line " << m.line << ")";
    // m.first starts with a space, which is why nothing follows the comma.
    if (m.differing >= 0) o << ": " << m.differing << " pixels differ," << m.first;
    o << "\n";
  }
  return o.str();
}

}  // namespace conformance
