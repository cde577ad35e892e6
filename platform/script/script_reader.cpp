// Reading input scripts: each line is one command on the scripted user's timeline.
#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/key_map.h"
#include "platform/quoted_word.h"
#include "platform/script/input_script.h"
#include "platform/script/recording_title.h"
#include "platform/script/script_grammar.h"

namespace platform {

namespace {

// Turns script text into an InputScript in one pass, line by line. Each command adds actions or
// checks at the current moment now_, moves that moment on, or sets a value of the whole script.
// Only Wait changes now_, so recorded moments never go backwards, and its final value is the
// script's end. The words of a line are views into it and die with it. Fail throws ScriptError
// with the line number, so a bad line yields no partial script.
constexpr std::uint64_t ClickHoldUs = 40'000, ClickGapUs = 400'000, TypeStepUs = 50'000;
// Mouse positions are the driver's 16-bit numbers; it keeps the pointer on the screen.
constexpr int MinCoordinate = -32768, MaxCoordinate = 32767;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// A '#' at the start of a word begins a comment.
std::string_view StripComment(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '#' inside a word stays: "shot a#1.png" keeps its name, while "wait 5 # pause" becomes
    // "wait 5 ".
    if (text[i] == '#' && (i == 0 || IsBlank(text[i - 1]))) return text.substr(0, i);
  }
  return text;
}

// The views point into the characters of `text`, which must outlive them. Runs of blanks give no
// empty words, so Key and WaitUs can read a word's first character without a test.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (true) {
    text = TrimLeft(text);
    if (text.empty()) return words;
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

// Keeps a number too large for its type apart from text that is no number, so that the error can
// say which it was.
enum class NumberCheck { Ok, NotANumber, OutOfRange };

template <typename T>
NumberCheck ParseNumber(std::string_view word, T& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  // The whole word must be read, so "12x" is no number. On overflow from_chars still passes all
  // the digits, so "99999999999" read as an int reaches the next line and is OutOfRange.
  if (result.ptr != end || result.ec == std::errc::invalid_argument) return NumberCheck::NotANumber;
  return result.ec == std::errc() ? NumberCheck::Ok : NumberCheck::OutOfRange;
}

// Good for one script: Parse moves script_ out and does not reset now_ or lineNumber_.
class Parser {
 public:
  InputScript Parse(const std::string& text) {
    std::string_view whole = text;
    // Only a recording is cut back to its last line end; another script may end without one. If a
    // recording has no newline at all, rfind gives npos, npos + 1 is 0, and no line is left to
    // parse.
    script_.RecordedBy = RecordingVersion(whole.substr(0, whole.find('\n')));
    if (script_.RecordedBy && !whole.empty() && whole.back() != '\n') {
      // The recorder writes whole lines: what follows the last line end was cut off, and
      // may read as something else ("wait 1" of "wait 1500").
      whole = whole.substr(0, whole.rfind('\n') + 1);
      script_.CutShort = true;
    }
    std::istringstream lines{std::string(whole)};
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNumber_;
      // getline leaves the '\r' of a CRLF line end, which would become part of the last word.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ParseLine(line);
    }
    // Waits after the last action count towards the end.
    script_.EndUs = now_;
    return std::move(script_);
  }

 private:
  // The attribute lets Button and the like end in Fail without returning a value.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError(lineNumber_, message);
  }

  void Add(ScriptAction::Kind what, int a = 0, int b = 0) {
    script_.Actions.push_back(ScriptAction{what, now_, a, b});
  }

  void Wait(std::uint64_t us) {
    // now_ never exceeds the limit, so the subtraction cannot wrap, whereas now_ + us could for a
    // huge `us`.
    if (us > ScriptTimeLimitUs - now_) Fail("script runs too long (more than 24 hours)");
    now_ += us;
  }

  // A whole number from `min` to `max`; `what` names it in the errors.
  template <typename T>
  T Number(std::string_view word, T min, T max, const char* what) const {
    T value{};
    const NumberCheck check = ParseNumber(word, value);
    if (check == NumberCheck::NotANumber) Fail(std::string("not a ") + what + ": " + Quoted(word));
    // Both bounds are allowed. "-40000" fits an int but lies below a coordinate's minimum, and
    // "99999999999" does not fit at all; both get this error.
    if (check == NumberCheck::OutOfRange || value < min || value > max) {
      Fail(std::string(what) + " out of range: " + Quoted(word) + " (" + std::to_string(min) +
           " to " + std::to_string(max) + ")");
    }
    return value;
  }

  // `count` leaves out the command word, so "move 10" with a count of 2 lacks an argument.
  // Commands call this before they read words whose presence they have not tested themselves.
  void Arguments(const std::vector<std::string_view>& words, std::size_t count) const {
    if (words.size() < count + 1) Fail("missing argument to " + Quoted(words[0]));
    if (words.size() > count + 1) Fail("extra argument " + Quoted(words[count + 1]));
  }

  int Coordinate(std::string_view word) const {
    return Number(word, MinCoordinate, MaxCoordinate, "number");
  }

  int Button(std::string_view word) const {
    if (const int bit = ButtonNamed(word)) return bit;
    Fail("unknown button " + Quoted(word));
  }

  // A click begun at 0 moves and presses at 0, releases at 40000 us and leaves the next command at
  // 440000 us.
  void Click(const std::vector<std::string_view>& words, int button) {
    Arguments(words, 2);
    const int x = Coordinate(words[1]), y = Coordinate(words[2]);
    Add(ScriptAction::Move, x, y);
    Add(ScriptAction::Down, button);
    Wait(ClickHoldUs);
    Add(ScriptAction::Up, button);
    Wait(ClickGapUs);
  }

  void Key(std::string_view name) {
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (name.size() == 1 && first >= 33 && first <= 126) {
      Add(ScriptAction::Key, first);
      return;
    }
    // Blanks separate words, so the space key needs a name.
    if (name == "space") {
      Add(ScriptAction::Key, ' ');
      return;
    }
    const KeyCodes codes = CodesForKey(KeyFromScriptName(name));
    if (codes.Count == 1) {
      Add(ScriptAction::Key, codes.Codes[0]);
    } else if (codes.Count == 2) {
      // Only the second code is stored; the action's kind makes the player push a two-code key.
      Add(ScriptAction::ExtendedKey, codes.Codes[1]);
    } else {
      Fail("unknown key " + Quoted(name));
    }
  }

  void Type(std::string_view rest) {
    // One blank separates the command from its text; everything after it is typed.
    if (rest.empty() || !IsBlank(rest.front()) || rest.size() < 2) Fail("missing text to type");
    rest.remove_prefix(1);
    for (const char c : rest) {
      // A tab may separate the command from its text but cannot be typed. Bytes from 128 up are
      // accepted, each as one key code.
      const unsigned char code = static_cast<unsigned char>(c);
      if (code < 32 || code == 127) Fail("cannot type control character " + std::to_string(code));
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // "ab" begun at 0 types a at 0 and b at 50000 us; the wait after the loop puts the next
      // command at 100000 us.
      if (i > 0) Wait(TypeStepUs);
      Add(ScriptAction::Key, static_cast<unsigned char>(rest[i]));
    }
    Wait(TypeStepUs);
  }

  // Milliseconds, or microseconds with the suffix "us" (a recording keeps the program
  // clock's microseconds).
  std::uint64_t WaitUs(std::string_view word) const {
    // The unsigned parse would only call this "not a number", so the sign is tested first.
    if (word.front() == '-') Fail("negative wait");
    // "1500us" is 1500 and "1500" is 1500000. A bare "us" has no digits and fails below as a
    // number.
    const bool micro = word.size() > 2 && word.substr(word.size() - 2) == "us";
    if (micro)
      return Number<std::uint64_t>(word.substr(0, word.size() - 2), 0, ScriptWaitLimitMs * 1000,
                                   "number");
    return Number<std::uint64_t>(word, 0, ScriptWaitLimitMs, "number") * 1000;
  }

  int CodeNumber(std::string_view word) const { return Number(word, 0, 255, "key code"); }

  // "code N" puts one code into the keyboard buffer, "code 0 N" a two-code key.
  void Code(const std::vector<std::string_view>& words) {
    // The word count picks the form: "code 0 59" is a two-code key, but "code 0" is the single
    // code 0.
    if (words.size() == 3) {
      if (CodeNumber(words[1]) != 0) Fail("a two-code key starts with code 0");
      Add(ScriptAction::ExtendedKey, CodeNumber(words[2]));
      return;
    }
    Arguments(words, 1);
    Add(ScriptAction::Key, CodeNumber(words[1]));
  }

  // "shot FILE", or "shot FILE pointer" for the picture with the pointer drawn in.
  void Shot(const std::vector<std::string_view>& words) {
    if (words.size() >= 2 && !PlainFileName(words[1]))
      Fail("not a plain file name for a shot: " + Quoted(words[1]));
    // Any other third word falls through to Arguments, which refuses it as extra.
    const bool pointer = words.size() == 3 && words[2] == "pointer";
    if (!pointer) Arguments(words, 1);
    // The action holds the index the name is about to take, so it is added before the name: the
    // first shot gets 0.
    Add(ScriptAction::Shot, pointer ? 1 : 0, static_cast<int>(script_.ShotFiles.size()));
    script_.ShotFiles.emplace_back(words[1]);
  }

  // "table none" or the score table file's bytes in hexadecimal.
  void Table(std::string_view word) {
    if (script_.HasTable) Fail("a second score table");
    // Set for "none" as well, which keeps a script that states it has no table apart from one that
    // says nothing.
    script_.HasTable = true;
    if (word == "none") return;
    std::optional<std::string> bytes = TableBytes(word);
    if (!bytes || bytes->size() > ScriptTableLimit) Fail("not a score table");
    script_.Table = std::move(bytes);
  }

  // "check TURN HASH": what a replay compares at that turn.
  void Check(const std::vector<std::string_view>& words) {
    Arguments(words, 2);
    const auto turn = Number<std::uint32_t>(words[1], 1, UINT32_MAX, "turn");
    std::uint32_t hash = 0;
    const char* end = words[2].data() + words[2].size();
    const auto parsed = std::from_chars(words[2].data(), end, hash, 16);
    // from_chars would accept a shorter hash or stop early at a bad digit, so length and end are
    // tested too: "1a" is refused, "0000001a" is taken.
    if (words[2].size() != 8 || parsed.ptr != end || parsed.ec != std::errc())
      Fail("not a check hash (eight hexadecimal digits): " + Quoted(words[2]));
    // The player meets checks in order with a single cursor, so turns must strictly rise; a
    // repeated turn is refused too.
    if (!script_.Checks.empty() && turn <= script_.Checks.back().Turn)
      Fail("check of turn " + std::to_string(turn) + " after turn " +
           std::to_string(script_.Checks.back().Turn));
    script_.Checks.push_back({now_, turn, hash, lineNumber_});
  }

  // "marks on", "keyboard off", ...: the play mode in force from this moment.
  void Mode(const std::vector<std::string_view>& words, PlayMode mode) {
    Arguments(words, 1);
    const std::optional<bool> on = OnOffNamed(words[1]);
    if (!on) Fail("not on or off: " + Quoted(words[1]));
    // The player casts A back to the mode and reads B as its state.
    Add(ScriptAction::Mode, static_cast<int>(mode), *on ? 1 : 0);
  }

  void ParseLine(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty() || line.front() == '#') return;
    // Taken before comments are cut and words split, because typed text may hold '#' and runs of
    // blanks. The look at the fifth character keeps "typed" from matching.
    if (line.substr(0, 4) == "type" && (line.size() == 4 || IsBlank(line[4]))) {
      Type(line.substr(4));
      return;
    }
    const std::vector<std::string_view> words = Words(StripComment(line));
    if (words.empty()) return;
    const std::string_view command = words[0];
    if (command == "seed") {
      Arguments(words, 1);
      script_.Seed = Number<std::uint32_t>(words[1], 0, UINT32_MAX, "seed");
    } else if (command == "wait") {
      Arguments(words, 1);
      Wait(WaitUs(words[1]));
    } else if (command == "move") {
      Arguments(words, 2);
      const int x = Coordinate(words[1]), y = Coordinate(words[2]);
      Add(ScriptAction::Move, x, y);
    } else if (command == "down" || command == "up") {
      Arguments(words, 1);
      Add(command == "down" ? ScriptAction::Down : ScriptAction::Up, Button(words[1]));
    } else if (command == "click") {
      Click(words, 1);
    } else if (command == "rclick") {
      Click(words, 2);
    } else if (command == "key") {
      Arguments(words, 1);
      Key(words[1]);
    } else if (command == "code") {
      Code(words);
    } else if (command == "shot") {
      Shot(words);
    } else if (command == "table") {
      Arguments(words, 1);
      Table(words[1]);
    } else if (command == "check") {
      Check(words);
    } else if (const std::optional<PlayMode> mode = PlayModeNamed(command)) {
      // Mode names are tried after the fixed commands, so a mode that shared a command's name
      // could not be reached.
      Mode(words, *mode);
    } else {
      Fail("unknown command " + Quoted(command));
    }
  }

  InputScript script_;
  // Microseconds from the script's start.
  std::uint64_t now_ = 0;
  // Counts blank and comment lines too, so errors name the line as an editor shows it.
  int lineNumber_ = 0;
};

}  // namespace

InputScript ParseScript(const std::string& text) {
  return Parser().Parse(text);
}

}  // namespace platform
