// The speaker renderer: tone lengths and frequencies in samples, short, overlapping and
// late tones, and silence.
#include "platform/square_wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using platform::SquareWave;

constexpr unsigned Rate = 44100;
constexpr std::int16_t Amp = 3000;

// Samples from the moment 0 in one call, or in chunks of `chunk` samples.
std::vector<std::int16_t> RenderFromZero(SquareWave& wave, std::size_t count,
                                         std::size_t chunk = 0) {
  std::vector<std::int16_t> out(count);
  if (chunk == 0) chunk = count;
  for (std::size_t done = 0; done < count; done += chunk) {
    const std::size_t n = std::min(chunk, count - done);
    wave.Render(out.data() + done, n, done * 1000000ull / Rate);
  }
  return out;
}

std::size_t SampleAt(std::uint64_t us) {
  return static_cast<std::size_t>((us * Rate + 999999) / 1000000);
}

struct SoundRun {
  std::size_t First = 0, Last = 0;  // first and one past the last sounding sample
  std::size_t Sounding = 0;
};

SoundRun SoundingRun(const std::vector<std::int16_t>& s) {
  SoundRun r;
  bool any = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    if (!any) r.First = i;
    any = true;
    r.Last = i + 1;
    ++r.Sounding;
  }
  return r;
}

// Lengths in samples of the runs of equal sign between first and last.
std::vector<std::size_t> HalfPeriods(const std::vector<std::int16_t>& s, std::size_t first,
                                     std::size_t last) {
  std::vector<std::size_t> runs;
  std::size_t start = first;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if (i == last || (s[i] > 0) != (s[i - 1] > 0)) {
      runs.push_back(i - start);
      start = i;
    }
  }
  return runs;
}

struct ToneCase {
  unsigned Hz;
  std::uint64_t StartUs, LengthUs;
};

class ToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneTest, SoundsForItsLengthAtItsFrequency) {
  const ToneCase c = GetParam();
  for (std::size_t chunk : {std::size_t{0}, std::size_t{512}, std::size_t{37}}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    SquareWave wave(Rate, Amp);
    wave.Change(c.StartUs, c.Hz);
    wave.Change(c.StartUs + c.LengthUs, 0);
    const auto s = RenderFromZero(wave, SampleAt(c.StartUs + c.LengthUs) + Rate / 10, chunk);

    const SoundRun run = SoundingRun(s);
    // Every sample from the start to the end of the tone sounds, and only those.
    EXPECT_EQ(run.Sounding, run.Last - run.First);
    EXPECT_NEAR(static_cast<double>(run.First), c.StartUs * Rate / 1e6, 1.0);
    EXPECT_NEAR(static_cast<double>(run.Last - run.First), c.LengthUs * Rate / 1e6, 1.0);
    EXPECT_EQ(s[run.First], Amp) << "a tone starts at the top of its period";
    for (std::size_t i = run.First; i < run.Last; ++i) ASSERT_EQ(std::abs(s[i]), Amp) << i;

    // Every whole half period lasts half a period, to the sample.
    const double half = Rate / (2.0 * c.Hz);
    auto runs = HalfPeriods(s, run.First, run.Last);
    if (runs.size() > 2) {
      for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        EXPECT_NEAR(static_cast<double>(runs[i]), half, 1.0) << "half period " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneTest,
                         ::testing::Values(ToneCase{100, 10000, 1000},   // the dropped ball's click
                                           ToneCase{10000, 3000, 5000},  // a button's beep
                                           ToneCase{5500, 0, 20000},
                                           ToneCase{11500, 7777, 20000},  // chirp ends
                                           ToneCase{440, 1000, 250000}, ToneCase{1000, 500, 10000}),
                         [](const ::testing::TestParamInfo<ToneCase>& info) {
                           return std::to_string(info.param.Hz) + "Hz_" +
                                  std::to_string(info.param.LengthUs) + "us";
                         });

TEST(SquareWaveTest, SilentWithoutTones) {
  SquareWave wave(Rate, Amp);
  for (std::int16_t v : RenderFromZero(wave, 4096)) ASSERT_EQ(v, 0);
  wave.Change(1000, 0);  // switching off what is off
  for (std::int16_t v : RenderFromZero(wave, 4096)) ASSERT_EQ(v, 0);
}

TEST(SquareWaveTest, ChangingFrequencyWhileSoundingKeepsOneTone) {
  SquareWave wave(Rate, Amp);
  wave.Change(0, 1000);
  wave.Change(10000, 2000);  // no silence in between
  wave.Change(20000, 0);
  const auto s = RenderFromZero(wave, SampleAt(40000));
  const SoundRun run = SoundingRun(s);
  EXPECT_EQ(run.First, 0u);
  EXPECT_NEAR(static_cast<double>(run.Last), SampleAt(20000), 1.0);
  EXPECT_EQ(run.Sounding, run.Last);
  // 10 ms at 1 kHz then 10 ms at 2 kHz: 20 and 40 half periods.
  EXPECT_NEAR(static_cast<double>(HalfPeriods(s, 0, SampleAt(10000)).size()), 20, 1);
  EXPECT_NEAR(static_cast<double>(HalfPeriods(s, SampleAt(10000), run.Last).size()), 40, 1);
}

TEST(SquareWaveTest, ToneShorterThanASampleIsHeard) {
  SquareWave wave(Rate, Amp);
  wave.Change(1000, 1000);
  wave.Change(1005, 0);
  const SoundRun run = SoundingRun(RenderFromZero(wave, 512));
  EXPECT_EQ(run.Sounding, 1u);
}

TEST(SquareWaveTest, LateTonesStartAtOnceAndKeepTheirLengths) {
  SquareWave wave(Rate, Amp);
  std::vector<std::int16_t> s(SampleAt(100000));
  wave.Render(s.data(), 441, 0);  // the first 10 ms are out
  // Two 2 ms clicks 3 ms apart, stamped in the past.
  wave.Change(2000, 500);
  wave.Change(4000, 0);
  wave.Change(7000, 500);
  wave.Change(9000, 0);
  wave.Render(s.data() + 441, s.size() - 441, 10000);
  const double ms = Rate / 1000.0;
  const SoundRun run = SoundingRun(s);
  EXPECT_EQ(run.First, 441u);
  EXPECT_NEAR(static_cast<double>(run.Last - run.First), 7 * ms, 1.0);
  EXPECT_NEAR(static_cast<double>(run.Sounding), 4 * ms, 2.0);
  EXPECT_EQ(wave.Pending(), 0u);

  // After the silence the stamps count as they are again.
  wave.Change(120000, 500);
  wave.Change(121000, 0);
  std::vector<std::int16_t> later(SampleAt(50000));
  wave.Render(later.data(), later.size(), 100000);
  const SoundRun second = SoundingRun(later);
  EXPECT_NEAR(static_cast<double>(second.First), 20 * ms, 1.0);
  EXPECT_NEAR(static_cast<double>(second.Sounding), 1 * ms, 1.0);
}

TEST(SquareWaveTest, ToneAboveHalfTheSampleRateIsSilent) {
  SquareWave wave(Rate, Amp);
  wave.Change(0, 30000);
  for (std::int16_t v : RenderFromZero(wave, 1024)) ASSERT_EQ(v, 0);
}

TEST(SquareWaveTest, ClearSilencesAndForgets) {
  SquareWave wave(Rate, Amp);
  wave.Change(0, 440);
  wave.Change(1000000, 880);
  RenderFromZero(wave, 100);
  wave.Clear();
  EXPECT_EQ(wave.Pending(), 0u);
  for (std::int16_t v : RenderFromZero(wave, 1024)) ASSERT_EQ(v, 0);
}

TEST(SquareWaveTest, FullQueueAppliesTheOldestChangesAtOnce) {
  SquareWave wave(Rate, Amp);
  for (std::size_t i = 0; i < SquareWave::MaxPending + 10; ++i)
    wave.Change(1000000 + i, i % 2 ? 0 : 440);
  EXPECT_EQ(wave.Pending(), SquareWave::MaxPending);
}

}  // namespace
