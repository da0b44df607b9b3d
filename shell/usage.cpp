/*
 * Handles the arguments that only ask for a text. InfoRequestOf tells which text is wanted, and
 * UsageText and VersionText build it as a string for the caller to output. Both take the program
 * name from the caller, and the build has to supply the version or compilation stops.
 */
#include "shell/usage.h"

#ifndef TUNKEL_VERSION
#error "the build defines TUNKEL_VERSION (the project's version)"
#endif

namespace shell {

// Has to be asked before ParseCommandLine, which does not know these options and would answer a
// leading --help with the settings window. Only the first argument counts: "--root --help" gives
// kNone here.
InfoRequest InfoRequestOf(const std::vector<std::string>& args) {
  if (args.empty()) return InfoRequest::kNone;
  const std::string& a = args.front();
  // Exact spelling, unlike the hack options, which take one or two dashes: "-help" is not
  // recognised.
  if (a == "--help" || a == "-h") return InfoRequest::kHelp;
  if (a == "--version") return InfoRequest::kVersion;
  return InfoRequest::kNone;
}

// The name also forms the file names in the text, so "Tunkel" yields Tunkel.CFG and
// Tunkel_Ablauf.txt. It should therefore be the name those files really carry, without a folder or
// an extension.
std::string UsageText(const std::string& program) {
  const std::string& p = program;
  // The options and the range 1 to 23 are written out by hand; a change in ParseHackOptions has to
  // be repeated here. Each run of adjacent literals is joined by the compiler, and a plus is
  // needed only around the name.
  return "Usage: " + p +
         " [/S | /P | --root | --window-id ID | --window | -h | --help | --version]\n"
         "\n"
         "Tunkel is a fade screensaver: it copies the desktop and covers it step by step with\n"
         "one of 23 fades.\n"
         "\n"
         "Modes (only the first argument counts; /s is /S):\n"
         "  /S           save the screen: the desktop copy full-screen, one of the enabled fades\n"
         "               over it; any key or mouse move ends it\n"
         "  /P           end at once (the small preview of a screensaver control panel)\n"
         "  --root       as an XScreenSaver hack: draw into the window $XSCREENSAVER_WINDOW\n"
         "               (the root window without it) over the desktop picture the daemon\n"
         "               keeps there; one fade, then the end held until the program is ended\n"
         "  --window-id ID\n"
         "               draw into window ID (a preview pane): the enabled fades in turn\n"
         "  --window     the same in a window of its own, to try it\n"
         "  With those:  --fade N (1 to 23, or random), --tint / --no-tint,\n"
         "               --count-down / --no-count-down override the settings; --fps, --mono,\n"
         "               --install, --noinstall and --visual V are accepted and ignored\n"
         "  none, or anything else\n"
         "               the settings window: the fades to choose, the options, OK to save\n"
         "  -h, --help   this text\n"
         "  --version    the version\n"
         "\n"
         "Files:\n"
         "  " +
         p +
         ".CFG         the settings (one line; delete it for the defaults)\n"
         "  " +
         p +
         "_Ablauf.txt  the run log, written only when it exists at the start:\n"
         "               switch it on by creating it, off by deleting it, e.g.\n"
         "                 mkdir -p ~/.config/tunkel && touch ~/.config/tunkel/" +
         p +
         "_Ablauf.txt\n"
         "  Both live beside the program when you may write in its folder, otherwise in\n"
         "  $XDG_CONFIG_HOME/tunkel/ (default ~/.config/tunkel/).\n"
         "  ~/!_Tunkel.BMP  the thumbnail sheet that the hidden tools panel exports\n"
         "\n"
         "Environment:\n"
         "  DISPLAY          the X display (/S and the settings window need one)\n"
         "  XSCREENSAVER_WINDOW  the window --root draws into (XScreenSaver sets it)\n"
         "  XDG_CONFIG_HOME  your config folder (default ~/.config; only an absolute path counts)\n"
         "  HOME             the home folder ~ (else the one in the password database)\n"
         "\n"
         "SIGTERM, SIGHUP and SIGINT end the program as a key does.\n";
}

std::string VersionText(const std::string& program) {
  // TUNKEL_VERSION must expand to a quoted string, because it is joined with its neighbours at
  // compile time. With "1.0" and the program name Tunkel the result is "Tunkel 1.0" and a line
  // end.
  return program + " " TUNKEL_VERSION "\n";
}

}  // namespace shell
