// The option table reader shared by the player's program and the replay driver.
#include "game/command_line.h"

// Walks the arguments once, sorting each into an operand or an option found in the table, and
// calls that option's Apply on the spot. An error does not undo the options applied before it.
CommandLine ParseCommandLine(int argc, char** argv, std::span<const CommandOption> options) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded || argument.empty() || argument.front() != '-') {
      line.Operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const CommandOption* option = nullptr;
    for (const CommandOption& candidate : options) {
      // The search runs on after a match, so of two entries with one name the last wins.
      if (candidate.Name == argument) option = &candidate;
    }
    if (option == nullptr) {
      line.Error = "unknown option '" + argument + "'";
      return line;
    }
    std::string value;
    if (option->TakesValue) {
      // No file or folder has the empty name.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        line.Error = "option '" + argument + "' needs a value";
        return line;
      }
      // Moving i on consumes the value, which may therefore start with '-' itself.
      value = argv[++i];
      if (option->CreatesFile) line.FilesToCreate.push_back(value);
    }
    option->Apply(value);
  }
  return line;
}
