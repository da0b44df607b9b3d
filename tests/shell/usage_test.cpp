/*
 * Checks that InfoRequestOf takes only an exactly spelled first argument as a request for help or
 * the version, and that both texts are built from the program name passed in.
 */
#include "shell/usage.h"

#include <gtest/gtest.h>

namespace {

using shell::InfoRequest;

TEST(Usage, OnlyTheFirstArgumentAsksForUsageOrVersion) {
  const struct {
    std::vector<std::string> args;
    InfoRequest expected;
  } cases[] = {
      {{"--help"}, InfoRequest::kHelp},       {{"-h", "/S"}, InfoRequest::kHelp},
      {{"--version"}, InfoRequest::kVersion}, {{}, InfoRequest::kNone},
      {{"/S", "--help"}, InfoRequest::kNone},  // a mode with more arguments stays that mode
      {{"-help"}, InfoRequest::kNone},         // anything else keeps opening the settings
      {{"--HELP"}, InfoRequest::kNone},       {{"-v"}, InfoRequest::kNone},
      {{"/?"}, InfoRequest::kNone},
  };
  for (const auto& c : cases) {
    // The message needs the empty case apart, because front() must not be called on an empty
    // vector.
    EXPECT_EQ(shell::InfoRequestOf(c.args), c.expected)
        << (c.args.empty() ? std::string("(none)") : c.args.front());
  }
}

TEST(Usage, NamesTheFilesAfterTheProgramFile) {
  const std::string text = shell::UsageText("saver");
  EXPECT_NE(text.find("Usage: saver "), std::string::npos);
  EXPECT_NE(text.find("saver.CFG"), std::string::npos);
  EXPECT_NE(text.find("saver_Ablauf.txt"), std::string::npos);
  // The literals are joined at compile time, so TUNKEL_TEST_VERSION has to be defined as a quoted
  // string.
  EXPECT_EQ(shell::VersionText("saver"), "saver " TUNKEL_TEST_VERSION "\n");
}

}  // namespace
