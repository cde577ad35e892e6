// Plays many whole games with the soak player and prints what it saw:
//
//   vortel-soak GAMES SEED [DATADIR]
//
// The games run in a fresh temporary directory holding copies of the game's data files
// (from DATADIR, by default the build's run directory); the score file starts fresh and is
// kept from run to run. Exit code 0 when no invariant failed, 1 otherwise, 2 on bad usage.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "soak_player.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: vortel-soak GAMES SEED [DATADIR]\n", stderr);
    return 2;
  }
  soak::SoakOptions options;
  options.Games = std::atoi(argv[1]);
  options.Seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const std::filesystem::path data = argc == 4 ? argv[3] : VORTEL_RUN_DIR;
  if (options.Games < 1 || !std::filesystem::is_directory(data)) {
    std::fputs("vortel-soak: GAMES must be at least 1 and DATADIR a directory\n", stderr);
    return 2;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "vortel-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("vortel-soak: mkdtemp");
    return 2;
  }
  const std::filesystem::path work = pattern;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.is_regular_file() && entry.path().filename() != "vortel.res")
      std::filesystem::copy_file(entry.path(), work / entry.path().filename());
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work);
  const auto started = std::chrono::steady_clock::now();
  const soak::SoakReport report = soak::PlaySoak(options);
  const double wallS =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(work);

  std::printf("seed %u\n%s", options.Seed, soak::Describe(report).c_str());
  // How much faster than a player the games ran: program clock time over wall time.
  const double programS = static_cast<double>(report.ProgramUs) / 1e6;
  std::printf("program time %.0f s in %.2f s of wall time: %.0f times real time\n", programS, wallS,
              wallS > 0 ? programS / wallS : 0.0);
  return report.FailureCount == 0 ? 0 : 1;
}
