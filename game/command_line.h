// Reading a program's command line against a table of the options it knows.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandOption {
  std::string_view Name;  // as typed, e.g. "--help"
  bool TakesValue;        // the next argument is the option's value
  std::function<void(const std::string& value)> Apply;
  // The value names a file the program is to create (a recording): whether it can be is
  // asked before the program starts (CommandLine::FilesToCreate).
  bool CreatesFile = false;
};

struct CommandLine {
  std::vector<std::string> Operands;       // the other arguments, in order
  std::vector<std::string> FilesToCreate;  // the values of options that create a file
  std::string Error;                       // why the command line is refused; empty when it is not
};

// Every argument that starts with '-' must be a known option, up to a "--", after which
// all arguments are operands; an option's value is never empty. Options are applied in
// order; parsing stops at the first error.
CommandLine ParseCommandLine(int argc, char** argv, std::span<const CommandOption> options);
