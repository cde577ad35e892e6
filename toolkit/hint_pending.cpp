// Stand-in for the hint popup until the hint module provides ShowHintPopup: views show
// no hint. Delete this file when toolkit/hint.cpp defines it.
#include "toolkit/view.h"

void ShowHintPopup(View&) {}
