// The manual pages and the --help texts name the same options and settings: every option
// (--long, -x, and the DOS /X) and every GLIMRO_* setting named in one is named in the other.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/program.h"

namespace {

bool IsSeparator(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || std::strchr(",|[]()=*\"'`;:\\<>{}", c);
}

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// The option or setting a token names, or "" for none.
std::string NameOf(std::string t) {
  while (!t.empty() && (t.back() == '.' || t.back() == ',')) t.pop_back();
  if (t.size() >= 3 && t.compare(0, 2, "--") == 0 && IsLower(t[2])) {
    size_t end = 2;
    while (end < t.size() && (IsLower(t[end]) || t[end] == '-' || std::isdigit(t[end]))) ++end;
    return t.substr(0, end);
  }
  if (t.size() == 2 && t[0] == '-' && (IsLower(t[1]) || IsUpper(t[1]) || t[1] == '?')) return t;
  // A DOS option: /S, /?, or /D followed by its value (/Dseconds, /D5, /D-1); not a path.
  if (t.size() >= 2 && t[0] == '/' && (IsUpper(t[1]) || t[1] == '?') &&
      (t.size() == 2 || !(IsUpper(t[2]) || t[2] == '/'))) {
    return t.substr(0, 2);
  }
  return "";
}

std::set<std::string> NamesIn(const std::string& text) {
  std::set<std::string> names;
  std::string token;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsSeparator(text[i])) {
      const std::string name = NameOf(token);
      if (!name.empty()) names.insert(name);
      token.clear();
    } else {
      token += text[i];
    }
  }
  static const std::regex setting("GLIMRO_[A-Z]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), setting);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

std::string PageSource(const std::string& page) {
  std::ifstream in(std::string(GLIMRO_SOURCE_DIR) + "/packaging/" + page + ".1.scd");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Joined(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// What one names and the other does not, both ways; empty when they agree.
std::string Differences(const std::set<std::string>& help, const std::set<std::string>& page) {
  std::set<std::string> onlyHelp, onlyPage;
  for (const std::string& n : help)
    if (!page.count(n)) onlyHelp.insert(n);
  for (const std::string& n : page)
    if (!help.count(n)) onlyPage.insert(n);
  if (onlyHelp.empty() && onlyPage.empty()) return "";
  return "only in --help: [" + Joined(onlyHelp) + "], only in the page: [" + Joined(onlyPage) + "]";
}

TEST(Manual, NamesAreFoundAsTheyAreWritten) {
  const std::set<std::string> expected = {"--help", "--size", "-o", "-?",
                                          "/S",     "/D",     "/?", "GLIMRO_DRIVES"};
  EXPECT_EQ(NamesIn("Usage: *--help*, *-o* _DIR_ [*/S*] */D*seconds \\/D-1 /?, -? "
                    "--size=WxH *GLIMRO_DRIVES*=C=/home/x C:\\\\PICS /SAMPLES/A "
                    "/usr/share -1 - -- .\\\\-H.WPG L=/absolute/dir"),
            expected);
}

TEST(Manual, GlimroPageNamesWhatItsHelpNames) {
  TempTree tree;
  const Outcome o = RunGlimro(tree, {.Args = {"--help"}});
  ASSERT_EQ(o.Code, 0) << o.Out << o.Err;
  const std::set<std::string> help = NamesIn(o.Out);
  ASSERT_TRUE(help.count("GLIMRO_DRIVES")) << o.Out;
  EXPECT_EQ(Differences(help, NamesIn(PageSource("glimro"))), "");
}

#ifdef GLIMRO_WPG2PNG
TEST(Manual, Wpg2pngPageNamesWhatItsHelpNames) {
  FILE* pipe = popen((std::string(GLIMRO_WPG2PNG) + " --help").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << out;
  const std::set<std::string> help = NamesIn(out);
  ASSERT_TRUE(help.count("--display")) << out;
  EXPECT_EQ(Differences(help, NamesIn(PageSource("wpg2png"))), "");
}
#endif

}  // namespace
