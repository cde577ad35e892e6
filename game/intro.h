// The start-up show: screen wipes, the sliding title, the logo drawn from vortel.dat, the
// scrolling credit line and the wait for a key.
#pragma once

#include <string_view>

inline constexpr std::string_view IntroStrokeFile = "vortel.dat";
inline constexpr std::string_view IntroCreditLine = "Programmed by VORTEL developers in C++20";

// Outlines (i, i)-(640 - i, 480 - i) for i = 0 ... 320: the colour closes in from the edges.
void WipeFromEdges(int colour);
// The same for i = 320 ... 0: the colour spreads out from the centre.
void WipeFromCentre(int colour);

void SlideTitle();
void DrawLogoPanel();
// Strokes from vortel.dat with checking on: a missing file, or one ending inside a pair,
// stops the program with the runtime error report.
void DrawLogoStrokes();
void ScrollCredit();

// The whole show, from the grey wipe to the grey screen after the key; the pointer is
// hidden throughout (the caller shows it afterwards).
void PlayIntro();
