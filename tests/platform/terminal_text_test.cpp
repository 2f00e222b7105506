// What the terminal is given of a line: well-formed UTF-8 text only. A C1 control (in UTF-8, or as
// the single byte some terminals take) clears the screen or sets the window title as ESC does;
// each one, every other control and every byte that is no part of a well-formed character shows as
// '?'.
#include <SDL.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/error_output.h"
#include "platform/process_end.h"

namespace {

struct Case {
  const char* what;
  std::string line;   // as written
  std::string shown;  // as the terminal gets it
};

const Case kCases[] = {
    {"plain text and its end", "abc\n", "abc\n"},
    {"Japanese text", "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\n", "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\n"},
    {"no end of line", "abc", "abc"},
    {"line breaks inside; only the last line feed ends the line", "a\nb\r\n\n", "a b  \n"},
    {"escape, tab, bell, DEL", "\x1B[2J\t\x07\x7F.\n", "?[2J???.\n"},
    {"C1 in UTF-8: CSI, NEL, OSC, ST, the first and the last",
     "/x\xC2\x9B" "2J\xC2\x85SPOOFED\xC2\x9D" "0;PWNED\xC2\x9C\xC2\x80\xC2\x9F\n", "/x?2J?SPOOFED?0;PWNED???\n"},
    {"C1 as single bytes", "/x\x9B" "2J\x85SPOOFED\x9D" "0;PWNED\x9C\x80\x9F\n", "/x?2J?SPOOFED?0;PWNED???\n"},
    {"the first characters past C1 are text", "\xC2\xA0\xC2\xA9\xC3\x97\n", "\xC2\xA0\xC2\xA9\xC3\x97\n"},
    {"a character cut short, then text", "\xE3\x81" "A\xE3\n", "??A?\n"},
    {"overlong forms (of '/' and of NUL)", "\xC0\xAF\xE0\x80\xAF\xC0\x80\n", "???????\n"},
    {"surrogates and past U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80\n", "???????\n"},
    {"bytes that start nothing", "\xFE\xFF\xF8\n", "???\n"},
    {"CP932 bytes as they stand (\"エ\" is 83 47)", "\x83\x47\n", "?G\n"},
    {"four-byte characters", "\xF0\x9F\x98\x80\n", "\xF0\x9F\x98\x80\n"},
};

std::string Stderr(const std::string& line) {
  testing::internal::CaptureStderr();
  plat::WriteToStderr(line.data(), line.size());
  return testing::internal::GetCapturedStderr();
}

TEST(TerminalText, EachControlOfAnyEncodingAndEachBrokenByteShowsAsAQuestionMark) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Stderr(c.line), c.shown);
    EXPECT_EQ(plat::TerminalText(c.line), c.shown);
  }
}

// A line longer than any piece the writer uses is cut only between characters, in every phase.
TEST(TerminalText, ALongLineIsCutOnlyBetweenCharacters) {
  for (const std::string& prefix : {std::string(), std::string("a"), std::string("ab")}) {
    std::string line = prefix, shown = prefix;
    for (int i = 0; i < 6000; ++i) {
      line += "\xE3\x81\x82\xC2\x85";  // "あ", NEL
      shown += "\xE3\x81\x82?";
    }
    line += "\n";
    shown += "\n";
    EXPECT_EQ(Stderr(line), shown) << "after " << prefix.size() << " bytes";
    EXPECT_EQ(plat::TerminalText(line), shown);
  }
}

// The libraries' own messages pass the same filter while the program runs, with the words each
// library puts before them: SDL's log, and GLib's (and GTK's) warnings, which GLib escapes only in
// part (it lets line breaks and tabs through, so a file name a warning quotes could start a line).
TEST(TerminalText, TheLibrariesMessagesReachTheTerminalAsText) {
  plat::RunGuard running;
  testing::internal::CaptureStderr();
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", "named /y\x9B" "2J\xC2\x85" "SPOOFED");
  g_warning("%s", "named /x\xC2\x9B" "2J\x9D" "0;PWNED");
  g_warning("%s", "named /w\nSPOOFED LINE\tTAB\x1B[2J");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("ERROR: named /y?2J?SPOOFED\n"), std::string::npos) << said;
  EXPECT_NE(said.find("WARNING **: "), std::string::npos) << said;
  EXPECT_NE(said.find(": named /w SPOOFED LINE?TAB"), std::string::npos) << said;
  EXPECT_EQ(said.find("\nSPOOFED LINE"), std::string::npos) << said;
  for (const char* control : {"\x9B", "\x9D", "\x85", "\x1B", "\t", "\r"})
    EXPECT_EQ(said.find(control), std::string::npos) << said;
}

}  // namespace
