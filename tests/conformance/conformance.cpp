/*
 * Draws a canvas script twice, once in process with BitmapCanvas and once by running gdi-replay
 * under Wine, and compares the results. The replay gets the script text as a file in the work
 * directory and answers with digests on stdout or with BMP files there. MatchesGdi compares
 * digests first and fetches pictures only for the first checkpoint that differs, while the settled
 * functions replay several times and leave out pixels on which the replays disagree. File names
 * come from the case name, so cases that run at the same time need different names.
 */
#include "tests/conformance/conformance.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/wait.h>

#include "canvas/canvas.h"
#include "canvas/script.h"

namespace conformance {

namespace {

namespace fs = std::filesystem;

// Empty when the build defines no path; GdiAvailable turns that into the reason for a skip.
std::string GdiReplayPath() {
#ifdef TUNKEL_GDI_REPLAY
  return TUNKEL_GDI_REPLAY;
#else
  return {};
#endif
}

fs::path WorkDir() {
#ifdef TUNKEL_CONFORMANCE_WORK
  fs::path dir = TUNKEL_CONFORMANCE_WORK;
#else
  fs::path dir = fs::temp_directory_path() / "tunkel-conformance";
#endif
  // An error here is dropped on purpose of the signature: callers get a path either way, and a
  // directory that could not be made shows up when WriteScript fails to write into it.
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Replaces everything but letters, digits, '-' and '_', so a case name cannot add directories or
// an extension to a file name. Different names can end up the same: "a b" and "a.b" both give a_b
// and then share their files.
std::string SafeName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return name;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return static_cast<bool>(f);
}

// Writes a script for gdi-replay as <work dir>/<safe name>.txt; its path, or an empty path
// with *error set.
fs::path WriteScript(const std::string& name, const std::string& text, std::string* error) {
  const fs::path path = WorkDir() / (SafeName(name) + ".txt");
  if (WriteText(path, text)) return path;
  if (error) *error = "cannot write " + path.string();
  return {};
}

// Wine's settings for the replay where the environment does not give them.
void WineEnvironment() {
#ifdef TUNKEL_WINEPREFIX
  setenv("WINEPREFIX", TUNKEL_WINEPREFIX, 0);
#endif
  setenv("WINEDEBUG", "-all", 0);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 0);
}

// Runs gdi-replay with extra arguments; returns its exit status and stdout. A run that fails
// for another reason than a bad script (exit status 2) is tried again, up to three times in
// all: Wine under a full parallel test load was seen failing once where a rerun passed.
int RunGdi(const fs::path& script, const std::string& args, std::string& output) {
  WineEnvironment();
  // Paths are quoted here, but args goes to the shell as it stands, so callers quote the paths
  // they put in it. Stderr is merged into the output because the callers' error messages quote
  // that output.
  const std::string cmd =
      "wine " + Quote(GdiReplayPath()) + " " + Quote(script.string()) + " " + args + " 2>&1";
  int status = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Drops what a failed attempt printed, so the caller sees the output of the last attempt
    // alone.
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    // The pipe is read to its end before pclose, which waits for the child: a child still writing
    // to a full pipe would otherwise not get to finish normally.
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    // 0 when the replay succeeded; otherwise the raw status of the shell.
    status = pclose(p);
    // The status is in wait() form, so the exit code has to be unpacked: exit code 2 arrives as
    // 512 on Linux, and that raw number is what the error messages show. A bad script would fail
    // the same way again, so it ends the loop at once.
    if (status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) break;
  }
  return status;
}

// Lines count from 1, as in the checkpoints. A line past the end gives an empty string, and text
// over 200 characters is cut to keep failure messages readable.
std::string LineText(const std::string& text, int line) {
  std::istringstream in(text);
  std::string s;
  for (int i = 1; std::getline(in, s); ++i)
    if (i == line) return s.size() > 200 ? s.substr(0, 200) + " ..." : s;
  return {};
}

std::string Hex(std::uint32_t colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", colour);
  return buf;
}

}  // namespace

bool GdiAvailable(std::string* why) {
  const std::string exe = GdiReplayPath();
  if (exe.empty()) {
    if (why) *why = "TUNKEL_GDI_REPLAY is not set: no GDI reference in this build";
    return false;
  }
  // Looks for the file only; a Wine that cannot start appears later as a failed replay, not as a
  // skip.
  if (!fs::exists(exe)) {
    if (why) *why = "gdi-replay not found at " + exe;
    return false;
  }
  return true;
}

std::uint64_t Digest(const canvas::Bitmap& b) {
  std::uint64_t hash = 1469598103934665603ull;
  const std::size_t n = static_cast<std::size_t>(b.Width()) * b.Height();
  const std::uint32_t* p = b.Data();
  for (std::size_t i = 0; i < n; ++i) {
    // The top byte is masked off, so two pictures that differ only there have the same digest.
    const std::uint32_t v = p[i] & 0xFFFFFFu;
    // Four bytes go in per pixel, lowest first, the masked top one as a zero: 0xFF8040 feeds 40,
    // 80, FF, 00. MatchesGdi compares the result with gdi-replay's own digest, so neither the
    // order nor the zero byte can change on this side alone.
    for (int k = 0; k < 4; ++k) {
      hash ^= (v >> (8 * k)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

std::vector<int> OperationLines(const std::string& text) {
  std::vector<int> lines;
  std::istringstream in(text);
  std::string s;
  // Skipped lines still advance the number: "size 8 8", a comment, a blank line and an ellipse
  // give {4}.
  for (int i = 1; std::getline(in, s); ++i) {
    const std::size_t b = s.find_first_not_of(" \t\r");
    // Only the first four characters are compared, so any word that starts with size or load is
    // skipped too.
    if (b == std::string::npos || s[b] == '#' || s.compare(b, 4, "size") == 0 ||
        s.compare(b, 4, "load") == 0)
      continue;
    lines.push_back(i);
  }
  return lines;
}

std::int64_t CountDifferences(const canvas::Bitmap& a, const canvas::Bitmap& b) {
  // -1 marks pictures of different sizes, so that they cannot be taken for equal ones, which give
  // 0.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  std::int64_t n = 0;
  const std::size_t count = static_cast<std::size_t>(a.Width()) * a.Height();
  for (std::size_t i = 0; i < count; ++i)
    n += (a.Data()[i] & 0xFFFFFFu) != (b.Data()[i] & 0xFFFFFFu);
  return n;
}

// Every call with the same name writes to the same picture file, so the result is read into memory
// before returning and a later replay may overwrite the file.
bool GdiPicture(const std::string& script_text, int line, canvas::Bitmap& out, std::string* error,
                const std::string& name) {
  const fs::path dir = WorkDir();
  const std::string base = SafeName(name);
  const fs::path script = WriteScript(name, script_text, error);
  if (script.empty()) return false;
  const fs::path picture = dir / (base + "-gdi.bmp");
  std::string output;
  int status;
  if (line < 0) {
    status = RunGdi(script, "--out " + Quote(picture.string()), output);
  } else {
    status = RunGdi(script,
                    "--snapshots " + std::to_string(line) + " --prefix " +
                        Quote((dir / (base + "-gdi")).string()),
                    output);
    std::error_code ec;
    fs::rename(dir / (base + "-gdi-" + std::to_string(line) + ".bmp"), picture, ec);
  }
  if (status != 0) {
    if (error) *error = "gdi-replay failed (status " + std::to_string(status) + "): " + output;
    return false;
  }
  return canvas::ReadBmp(picture.string(), out, error);
}

::testing::AssertionResult MatchesGdi(const std::string& script_text, const std::string& name) {
  Options o;
  o.name = name;
  return MatchesGdi(script_text, o);
}

::testing::AssertionResult MatchesGdi(const std::string& script_text, const Options& options) {
  canvas::script::Script script;
  std::string error;
  if (!canvas::script::Parse(script_text, script, &error))
    return ::testing::AssertionFailure() << options.name << ": bad script: " << error;
  canvas::Bitmap bitmap;
  if (!canvas::script::InitialPicture(script, WorkDir().string(), bitmap, &error))
    return ::testing::AssertionFailure() << options.name << ": " << error;

  // Checkpoints in order, the end of the script last.
  std::vector<int> checks = options.checkpoints;
  const int end_line = script.commands.empty() ? 0 : script.commands.back().line;
  checks.push_back(end_line);
  std::sort(checks.begin(), checks.end());
  checks.erase(std::unique(checks.begin(), checks.end()), checks.end());

  // Our side: digests at every checkpoint.
  std::map<int, std::uint64_t> ours;
  {
    canvas::BitmapCanvas canvas(bitmap);
    std::size_t next = 0;
    for (const auto& c : script.commands) {
      while (next < checks.size() && checks[next] < c.line) ours[checks[next++]] = Digest(bitmap);
      canvas::script::Apply(c, canvas);
    }
    while (next < checks.size()) ours[checks[next++]] = Digest(bitmap);
  }

  // GDI's side: digests at the same checkpoints from one replay.
  const fs::path dir = WorkDir();
  const std::string base = SafeName(options.name);
  const fs::path script_path = WriteScript(options.name, script_text, &error);
  if (script_path.empty()) return ::testing::AssertionFailure() << error;
  std::string list;
  for (int l : checks) list += (list.empty() ? "" : ",") + std::to_string(l);
  std::string output;
  const int status = RunGdi(script_path, "--digest --snapshots " + list, output);
  if (status != 0)
    return ::testing::AssertionFailure()
           << options.name << ": gdi-replay failed (status " << status << "): " << output;
  std::map<int, std::uint64_t> gdi;
  {
    // Expects pairs of a decimal line number and a hexadecimal digest. Reading stops at text that
    // is not a number where a line is due; checkpoints left without an entry are then reported
    // below along with the whole output.
    std::istringstream in(output);
    int line;
    std::string hex;
    while (in >> line >> hex) gdi[line] = std::stoull(hex, nullptr, 16);
  }
  int bad_line = -1;
  // The checkpoints are in ascending order, so the first mismatch is the earliest one and the
  // search can stop there.
  for (int l : checks) {
    if (!gdi.count(l))
      return ::testing::AssertionFailure()
             << options.name << ": gdi-replay gave no digest for line " << l << ": " << output;
    if (gdi[l] != ours[l]) {
      bad_line = l;
      break;
    }
  }
  if (bad_line < 0) {
    // Only a match removes the script; after a difference it stays beside the pictures so that the
    // case can be replayed by hand.
    std::error_code ec;
    fs::remove(script_path, ec);
    return ::testing::AssertionSuccess();
  }

  // Both pictures at the first differing checkpoint, with the pixels that differ.
  canvas::Bitmap mine;
  // Only digests were kept so far, so both sides are drawn again up to the differing line to get
  // actual pixels.
  if (!OurPicture(script_text, bad_line, mine, &error))
    return ::testing::AssertionFailure() << error;
  canvas::Bitmap theirs;
  if (!GdiPicture(script_text, bad_line, theirs, &error, options.name))
    return ::testing::AssertionFailure() << options.name << ": " << error;
  canvas::WriteBmp((dir / (base + "-ours.bmp")).string(), mine);

  auto failure = ::testing::AssertionFailure();
  failure << options.name << ": differs from GDI after line " << bad_line << ": "
          << LineText(script_text, bad_line) << "\n  " << CountDifferences(mine, theirs)
          << " pixels differ (pictures: " << (dir / (base + "-ours.bmp")).string() << ", "
          << (dir / (base + "-gdi.bmp")).string() << ")";
  int listed = 0;
  for (int y = 0; y < mine.Height() && listed < options.max_listed; ++y)
    for (int x = 0; x < mine.Width() && listed < options.max_listed; ++x)
      if (mine.Pixel(x, y) != theirs.Pixel(x, y)) {
        failure << "\n  (" << x << ", " << y << "): ours " << Hex(mine.Pixel(x, y)) << ", GDI "
                << Hex(theirs.Pixel(x, y));
        ++listed;
      }
  return failure;
}

// Keeps the first replay as the picture and compares each later one with it. That is enough to
// find any disagreement: if two later replays differ from each other, at least one differs from
// the first. With one replay nothing is marked unsettled.
bool GdiSettledPicture(const std::string& script_text, int line, int replays, SettledPicture& out,
                       std::string* error, const std::string& name) {
  if (!GdiPicture(script_text, line, out.picture, error, name)) return false;
  const std::size_t n = static_cast<std::size_t>(out.picture.Width()) * out.picture.Height();
  out.unsettled.assign(n, false);
  out.unsettled_count = 0;
  for (int i = 1; i < replays; ++i) {
    canvas::Bitmap again;
    if (!GdiPicture(script_text, line, again, error, name)) return false;
    if (again.Width() != out.picture.Width() || again.Height() != out.picture.Height()) {
      if (error) *error = name + ": replays gave pictures of different sizes";
      return false;
    }
    for (std::size_t k = 0; k < n; ++k)
      if ((again.Data()[k] & 0xFFFFFFu) != (out.picture.Data()[k] & 0xFFFFFFu) &&
          !out.unsettled[k]) {
        out.unsettled[k] = true;
        ++out.unsettled_count;
      }
  }
  return true;
}

namespace {

// Per pixel, row by row: whether it lies inside one of the areas.
std::vector<bool> ReachMask(int w, int h, const std::vector<Area>& reach) {
  // Areas are clipped to the picture, so they may lie partly or wholly outside it, and they may
  // overlap.
  std::vector<bool> in(static_cast<std::size_t>(w) * h, false);
  for (const Area& a : reach)
    for (int y = std::max(a.t, 0); y < std::min(a.b, h); ++y)
      for (int x = std::max(a.l, 0); x < std::min(a.r, w); ++x)
        in[static_cast<std::size_t>(y) * w + x] = true;
  return in;
}

}  // namespace

// Takes each row's longest runs of the brush colour and marks a run whole if any of its pixels is
// outside the reach. With a reach of 2 <= x < 8, a run from 5 to 10 leaves it at 8, so all six
// pixels are marked, while a run from 3 to 5 is kept. gdi.unsettled must already have an entry for
// every pixel, as GdiSettledPicture leaves it.
std::int64_t SettleStrayBrushRuns(SettledPicture& gdi, canvas::Colour brush,
                                  const std::vector<Area>& reach) {
  const canvas::Bitmap& g = gdi.picture;
  const int w = g.Width();
  const std::vector<bool> in = ReachMask(w, g.Height(), reach);
  std::int64_t marked = 0;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < w;) {
      if (g.Pixel(x, y) != brush) {
        ++x;
        continue;
      }
      const std::size_t row = static_cast<std::size_t>(y) * w;
      int end = x;
      bool stray = false;
      // Goes on to the end of the run even once it is known to be stray, because the marking below
      // and the next search both need that end.
      for (; end < w && g.Pixel(end, y) == brush; ++end) stray = stray || !in[row + end];
      for (; stray && x < end; ++x)
        if (!gdi.unsettled[row + x]) {
          gdi.unsettled[row + x] = true;
          ++gdi.unsettled_count;
          ++marked;
        }
      x = end;
    }
  return marked;
}

// An empty reach puts every pixel outside, so the result is then all pixels that are not
// background.
std::int64_t CountOutsideReach(const canvas::Bitmap& picture, canvas::Colour background,
                               const std::vector<Area>& reach) {
  const std::vector<bool> in = ReachMask(picture.Width(), picture.Height(), reach);
  std::int64_t n = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      n += !in[static_cast<std::size_t>(y) * picture.Width() + x] &&
           picture.Pixel(x, y) != background;
  return n;
}

bool OurPicture(const std::string& script_text, int line, canvas::Bitmap& out, std::string* error) {
  canvas::script::Script script;
  if (!canvas::script::Parse(script_text, script, error)) return false;
  if (!canvas::script::InitialPicture(script, WorkDir().string(), out, error)) return false;
  // The canvas paints into out itself, so the caller's bitmap holds the picture once the commands
  // are applied. A line before the first command leaves the initial picture.
  canvas::BitmapCanvas canvas(out);
  for (const auto& c : script.commands)
    if (line < 0 || c.line <= line) canvas::script::Apply(c, canvas);
  return true;
}

// Returns -1 for pictures of different sizes. The rectangle is clipped first, so -5 <= x < 70 on a
// picture 64 wide covers 0 to 63, and one wholly outside gives 0.
std::int64_t CountSettledDifferences(const canvas::Bitmap& ours, const SettledPicture& gdi, int l,
                                     int t, int r, int b) {
  const canvas::Bitmap& g = gdi.picture;
  if (ours.Width() != g.Width() || ours.Height() != g.Height()) return -1;
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, g.Width());
  b = std::min(b, g.Height());
  std::int64_t n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * g.Width() + x;
      n += !gdi.unsettled[k] && (ours.Data()[k] & 0xFFFFFFu) != (g.Data()[k] & 0xFFFFFFu);
    }
  return n;
}

// Runs all replays first, each writing one snapshot per line, then draws our side once and
// compares as it passes each line. This costs `replays` Wine runs however many lines are asked
// for. replays must be at least 1, since the first replay is the reference. After a failure, out
// may still hold the lines compared before it.
bool SettledDifferences(const std::string& script_text, std::vector<int> lines, int replays,
                        std::vector<CheckpointDifferences>& out, std::string* error,
                        const std::string& name) {
  out.clear();
  canvas::script::Script script;
  if (!canvas::script::Parse(script_text, script, error)) return false;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  if (lines.empty()) return true;
  const fs::path dir = WorkDir();
  const std::string base = SafeName(name);
  const fs::path script_path = WriteScript(name, script_text, error);
  if (script_path.empty()) return false;
  std::string list;
  for (int l : lines) list += (list.empty() ? "" : ",") + std::to_string(l);
  auto snapshot = [&](int replay, int line) {
    return dir / (base + "-gdi" + std::to_string(replay) + "-" + std::to_string(line) + ".bmp");
  };
  for (int i = 0; i < replays; ++i) {
    std::string output;
    const int status = RunGdi(script_path,
                              "--snapshots " + list + " --prefix " +
                                  Quote((dir / (base + "-gdi" + std::to_string(i))).string()),
                              output);
    if (status != 0) {
      if (error)
        *error = name + ": gdi-replay failed (status " + std::to_string(status) + "): " + output;
      return false;
    }
  }
  canvas::Bitmap ours;
  if (!canvas::script::InitialPicture(script, dir.string(), ours, error)) return false;
  canvas::BitmapCanvas canvas(ours);
  std::size_t next = 0;
  bool ok = true;
  // Uses our picture as it stands at the moment of the call, so it has to run after the commands
  // up to the line and before any later one.
  auto compare = [&](int line) {
    std::vector<canvas::Bitmap> gdi(static_cast<std::size_t>(replays));
    for (int i = 0; i < replays && ok; ++i)
      ok = canvas::ReadBmp(snapshot(i, line).string(), gdi[static_cast<std::size_t>(i)], error);
    if (!ok) return;
    CheckpointDifferences d;
    d.line = line;
    const std::size_t n = static_cast<std::size_t>(ours.Width()) * ours.Height();
    for (const canvas::Bitmap& g : gdi)
      if (static_cast<std::size_t>(g.Width()) * g.Height() != n) {
        if (error) *error = name + ": GDI picture of another size";
        ok = false;
        return;
      }
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t v = gdi[0].Data()[k] & 0xFFFFFFu;
      bool settled = true;
      // One replay that disagrees with the first is enough to make the pixel unsettled; it is then
      // counted as such and never as a difference.
      for (std::size_t i = 1; i < gdi.size(); ++i) settled &= (gdi[i].Data()[k] & 0xFFFFFFu) == v;
      if (!settled)
        ++d.unsettled;
      else
        d.differing += (ours.Data()[k] & 0xFFFFFFu) != v;
    }
    out.push_back(d);
    std::error_code ec;
    // Snapshots are deleted once compared; those of a line that failed stay on disk.
    for (int i = 0; i < replays; ++i) fs::remove(snapshot(i, line), ec);
  };
  // Same walk as in MatchesGdi: a line is compared just before the first command beyond it, and
  // the lines left over after the last command.
  for (const auto& c : script.commands) {
    while (ok && next < lines.size() && lines[next] < c.line) compare(lines[next++]);
    canvas::script::Apply(c, canvas);
  }
  while (ok && next < lines.size()) compare(lines[next++]);
  if (ok) {
    std::error_code ec;
    fs::remove(script_path, ec);
  }
  return ok;
}

}  // namespace conformance
