// The banner: the signature word wrapped round the front of the cylinder.
#pragma once

#include "particles/particle.h"

namespace show {

constexpr int BANNER_ROWS = 11;
constexpr int BANNER_COLUMNS = 61;
constexpr int BANNER_TOP_HEIGHT = 51;
constexpr int BANNER_FIRST_ANGLE = 156;  // the leftmost column; each next one is 2 degrees less
constexpr int BANNER_RADIUS = 50;
constexpr int BANNER_CENTRE_X = 160;

// Rows top to bottom; 'X' is a lit cell.
extern const char* const bannerBitmap[BANNER_ROWS];

void loadBannerTargets(Particles& particles);

}  // namespace show
