// The source tree's layering, read from its includes: lower layers never include higher
// ones, the back-ends never include each other, only the programs' main files choose a
// back-end, and no header includes itself through others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. The platform's core is two layers: what only shapes pixels and words, and
// the services with their state; then the script format, the back-ends, the toolkit and
// the game.
enum Layer { Format, Services, Script, Backend, Toolkit, Game };

const std::set<std::string> FormatModules = {
    "platform/screen_format", "platform/cp437",           "platform/frame_scaler",
    "platform/square_wave",   "platform/raster",          "platform/bitmap_font",
    "platform/stroke_font",   "platform/palette_convert", "platform/pointer_arrow",
    "platform/gif_writer",    "platform/text_screen",     "platform/quoted_word",
};
// The programs: each chooses its back-end.
const std::set<std::string> ProgramMains = {"game/main", "game/replay_main", "game/web_main"};

struct Include {
  std::string From, To;  // source paths, relative to the tree's root
  int Line;
};

std::string Module(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}

std::string BackendOf(const std::string& path) {
  for (const char* backend : {"platform/headless/", "platform/sdl/", "platform/web/"})
    if (path.rfind(backend, 0) == 0) return backend;
  return "";
}

Layer LayerOf(const std::string& path) {
  if (path.rfind("game/", 0) == 0) return Game;
  if (path.rfind("toolkit/", 0) == 0) return Toolkit;
  if (!BackendOf(path).empty()) return Backend;
  if (path.rfind("platform/script/", 0) == 0) return Script;
  return FormatModules.count(Module(path)) != 0 ? Format : Services;
}

std::vector<Include> ProjectIncludes(const fs::path& root) {
  std::vector<Include> includes;
  for (const char* folder : {"platform", "toolkit", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string from = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string directive = "#include \"";
        if (line.rfind(directive, 0) != 0) continue;
        const std::size_t end = line.find('"', directive.size());
        const std::string to = line.substr(directive.size(), end - directive.size());
        if (fs::exists(root / to)) includes.push_back({from, to, number});
      }
    }
  }
  return includes;
}

class LayeringTest : public ::testing::Test {
 protected:
  const fs::path root_ = VORTEL_SOURCE_DIR;
  const std::vector<Include> includes_ = ProjectIncludes(root_);
};

TEST_F(LayeringTest, NoFileIncludesAHigherLayerOrAnotherBackend) {
  ASSERT_GT(includes_.size(), 100u);
  for (const Include& i : includes_) {
    const std::string where = i.From + ":" + std::to_string(i.Line) + " includes " + i.To;
    const bool program = ProgramMains.count(Module(i.From)) != 0;
    if (!program) {
      EXPECT_LE(LayerOf(i.To), LayerOf(i.From)) << where;
    }
    const std::string from = BackendOf(i.From), to = BackendOf(i.To);
    if (!from.empty() && !to.empty()) {
      EXPECT_EQ(from, to) << where;
    }
  }
}

TEST_F(LayeringTest, NoHeaderIncludesItself) {
  std::map<std::string, std::vector<std::string>> headers;
  for (const Include& i : includes_)
    if (i.From.ends_with(".h")) headers[i.From].push_back(i.To);
  // Depth-first, with the path so far: a header met again on it closes a cycle.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& header) {
    state[header] = 1;
    path.push_back(header);
    for (const std::string& next : headers[header]) {
      if (state[next] == 1) {
        std::string cycle;
        for (const std::string& step : path) cycle += step + " -> ";
        ADD_FAILURE() << "include cycle: " << cycle << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[header] = 2;
  };
  for (const auto& [header, _] : headers)
    if (state[header] == 0) visit(header);
}

}  // namespace
