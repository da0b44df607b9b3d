// Replays a recorded canvas script with our canvas and with gdi-replay (the real GDI, under
// Wine) and compares the pictures at checkpoints, by digest first and pixel by pixel where
// the digests differ.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace conformance {

struct Recording {
  std::string script;
  std::vector<int> checkpoints;  // script lines, ascending: the picture after that line
  std::vector<std::string> labels;
  void Mark(int line, std::string label) {
    checkpoints.push_back(line);
    labels.push_back(std::move(label));
  }
};

struct Mismatch {
  std::size_t checkpoint = 0;
  int line = 0;
  std::string label;
  long long differing = -1;  // pixels, -1 when the GDI picture could not be read
  std::string first;         // the first differing pixels with both colours
};

struct Outcome {
  std::string error;  // the replay could not run at all
  std::size_t compared = 0;
  std::vector<Mismatch> mismatches;
  std::string Report() const;
};

// The gdi-replay executable from the build configuration (empty when not set or missing).
std::string GdiReplayPath();
// A fresh empty folder for one case's files, under the build tree.
std::filesystem::path ScratchDir(const std::string& name);
// Writes dir/script.txt and compares at every checkpoint.
Outcome CompareWithGdi(const std::string& replay, const std::filesystem::path& dir,
                       const Recording& recording);

}  // namespace conformance
