/*
 * Turns a bitmap of the word into particle targets on the cylinder, one for each lit cell, leaving
 * the particles' present positions alone.
 */
#include "particles/banner.h"

namespace show {

// The lit cells number 247, exactly PARTICLE_COUNT. The loader does not check its index: one cell
// more would write past the targets, one fewer would leave the last particle its old target.
const char* const bannerBitmap[BANNER_ROWS] = {
    "XX...XX....................XXXX..............XX..............", "XX...XX.....................XX...............XX..............",
    "XX...XX.....................XX...............XX..............", "XX...XX...XXXXX...XX.XXXX...XX......XX...XX..XX.XXXX...XXXXX.",
    ".XX.XX...XX...XX..XXXXXXX...XX......XX...XX..XXXXXXX..XX...XX", ".XX.XX...X.....X..XXX.XXX...XX......XX...XX..XXX..XX..X.....X",
    ".XX.XX...XXXXXXX..XX........XX......XX...XX..XX...XX..XXXXXXX", "..XXX....XXXXXXX..XX........XX......XX...XX..XX...XX..XXXXXXX",
    "..XXX....X........XX........XX......XX...XX..XX...XX..X......", "..XXX....XX....X..XX........XX......XXXXXXX..XX...XX..XX....X",
    "..XXX.....XXXXXX..XX.......XXXXX.....XXXXXX..XX...XX...XXXXXX",
};

void loadBannerTargets(Particles& particles)
{
    // Column by column from the left, top to bottom within a column: this
    // order decides which particle flies to which cell.
    std::size_t index = 0;
    for (int column = 0; column < BANNER_COLUMNS; ++column) {
        for (int row = 0; row < BANNER_ROWS; ++row) {
            if (bannerBitmap[row][column] != 'X') continue;
            // Columns 0 to 60 take angles 156 down to 36, rows 0 to 10 heights 51 to 61.
            particles.targets[index++] = Particle{
                BANNER_RADIUS,
                static_cast<std::int16_t>(BANNER_FIRST_ANGLE - 2 * column),
                BANNER_CENTRE_X,
                static_cast<std::int16_t>(BANNER_TOP_HEIGHT + row),
            };
        }
    }
}

}  // namespace show
