// The option table reader: operands and options in any order, values, "--", the files
// options are to create, and the refusals of unknown options and missing or empty values.
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, ReadsArgumentsAgainstTheTable) {
  const struct {
    std::vector<std::string> arguments;
    std::string applied;  // the options applied, in order, with their values
    std::vector<std::string> operands;
    std::string error;
    std::vector<std::string> created = {};  // the values of options that create a file
  } cases[] = {
      {{}, "", {}, ""},
      {{"fonts"}, "", {"fonts"}, ""},
      {{"--flag", "fonts", "extra"}, "flag;", {"fonts", "extra"}, ""},
      {{"--file", "a.txt", "--flag"}, "file=a.txt;flag;", {}, ""},
      {{"--file", "--flag"}, "file=--flag;", {}, ""},
      {{"--", "-fonts", "--flag"}, "", {"-fonts", "--flag"}, ""},
      {{"-h"}, "", {}, "unknown option '-h'"},
      {{"fonts", "--bogus", "--flag"}, "", {"fonts"}, "unknown option '--bogus'"},
      {{"-"}, "", {}, "unknown option '-'"},
      {{"--flagx"}, "", {}, "unknown option '--flagx'"},
      {{"--flag", "--file"}, "flag;", {}, "option '--file' needs a value"},
      {{"--file", "", "fonts"}, "", {}, "option '--file' needs a value"},
      {{"--out", "a.rec", "--file", "b"}, "out=a.rec;file=b;", {}, "", {"a.rec"}},
      {{"--out", ""}, "", {}, "option '--out' needs a value"},
  };
  for (const auto& c : cases) {
    std::string applied;
    const CommandOption options[] = {
        {"--flag", false, [&](const std::string&) { applied += "flag;"; }},
        {"--file", true, [&](const std::string& value) { applied += "file=" + value + ";"; }},
        {"--out", true, [&](const std::string& value) { applied += "out=" + value + ";"; }, true},
    };
    std::vector<std::string> words{"program"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    SCOPED_TRACE(testing::PrintToString(c.arguments));

    const CommandLine line = ParseCommandLine(static_cast<int>(words.size()), argv.data(), options);
    EXPECT_EQ(line.Error, c.error);
    EXPECT_EQ(line.Operands, c.operands);
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(line.FilesToCreate, c.created);
  }
}

}  // namespace
