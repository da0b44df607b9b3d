// Script text for the conformance cases, built line by line.
#pragma once

#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {

// Script text built line by line.
class Text {
 public:
  Text(int w, int h) { Add("size " + std::to_string(w) + " " + std::to_string(h)); }
  Text& Add(const std::string& line) {
    s_ += line + "\n";
    return *this;
  }
  template <typename... T>
  Text& Op(const std::string& op, T... n) {
    std::string line = op;
    ((line += " " + std::to_string(n)), ...);
    return Add(line);
  }
  Text& Points(const std::string& op, const std::vector<int>& xy, int ox, int oy) {
    std::string line = op;
    for (std::size_t i = 0; i < xy.size(); ++i)
      line += " " + std::to_string(xy[i] + (i % 2 == 0 ? ox : oy));
    return Add(line);
  }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

inline ::testing::AssertionResult EveryOp(const Text& t, const std::string& name) {
  conformance::Options o;
  o.name = name;
  o.checkpoints = conformance::OperationLines(t.str());
  return conformance::MatchesGdi(t.str(), o);
}

// Red pen on a green brush, so outline and fill are told apart.
inline Text Colours(int w, int h) {
  Text t(w, h);
  t.Add("pen_colour 0x0000FF").Add("brush_colour 0x00FF00");
  return t;
}

}  // namespace conformance
