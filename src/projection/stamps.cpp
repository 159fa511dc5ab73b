#include "projection/stamps.h"

#include <cstring>

#include "projection/particle_colours.h"

namespace show {

namespace {

// A negative angle never occurs in the show; it is reduced into 0-359 so
// that it still indexes the tables.
int tableIndex(std::int16_t angle)
{
    const int remainder = angle % TABLE_SIZE;
    return remainder < 0 ? remainder + TABLE_SIZE : remainder;
}

}  // namespace

Projection projectParticle(const TrigTables& tables, Particle particle)
{
    Projection p{};
    p.angleIndex = tableIndex(particle.angle);
    const auto index = static_cast<std::size_t>(p.angleIndex);
    // The product first, then centreX added; only the sum is truncated.
    const double column = static_cast<double>(particle.centreX) + static_cast<double>(particle.radius) * tables.cosTable[index];
    p.screenX = static_cast<std::int16_t>(static_cast<std::int32_t>(column));
    const auto depth = static_cast<std::int32_t>(static_cast<double>(particle.radius) * tables.sinTable[index]);
    p.depthOffset = static_cast<std::int16_t>(depth / 5);
    p.uprightRow = static_cast<std::int16_t>(particle.height + p.depthOffset);
    p.reflectionRow = static_cast<std::int16_t>((200 - particle.height) + p.depthOffset);
    return p;
}

void stampReflection(Display& display, const TrigTables& tables, Particle particle)
{
    stampReflectionAt(display, projectParticle(tables, particle));
}

void stampUpright(Display& display, const TrigTables& tables, Particle particle)
{
    stampUprightAt(display, projectParticle(tables, particle));
}

namespace {

constexpr std::int32_t ROW = FRAME_WIDTH;
constexpr std::int32_t BLOCK_END = FRAME_BYTES;  // the spare byte, the last offset a store may reach

// A stamp reaches one row and one column either side of its centre; when all
// of that lies inside the block no single store needs a test.
inline bool wholeStampInside(std::int32_t centre) { return centre >= ROW + 1 && centre <= BLOCK_END - ROW - 1; }

// The offset of a stamp's centre, as plotPixel forms it from 16-bit coordinates.
inline std::int32_t centreOffset(std::int16_t x, std::int16_t y) { return y * 256 + y * 64 + x; }

// Three neighbouring pixels of one row in one store where nothing needs a test.
inline void putRow(std::uint8_t* frame, std::int32_t offset, std::uint8_t left, std::uint8_t middle, std::uint8_t right)
{
    const std::uint8_t row[3] = {left, middle, right};
    std::memcpy(frame + offset - 1, row, 3);
}

// One pixel of a stamp: where it lies from the centre, and its colour.
struct StampPixel {
    std::int32_t offset;
    std::uint8_t colour;
};

// The stamps' pixels in plotPixel's order.
// clang-format off
constexpr StampPixel REFLECTION_PIXELS[] = {
    {0, REFLECTION_CENTRE_COLOUR}, {ROW, REFLECTION_ARM_COLOUR}, {-ROW, REFLECTION_ARM_COLOUR},
    {1, REFLECTION_ARM_COLOUR},    {-1, REFLECTION_ARM_COLOUR},
};
constexpr StampPixel UPRIGHT_PIXELS[] = {
    {0, UPRIGHT_CENTRE_COLOUR},        {ROW, UPRIGHT_ARM_COLOUR},         {-ROW, UPRIGHT_ARM_COLOUR},
    {1, UPRIGHT_ARM_COLOUR},           {-1, UPRIGHT_ARM_COLOUR},          {-ROW - 1, UPRIGHT_CORNER_COLOUR},
    {ROW + 1, UPRIGHT_CORNER_COLOUR},  {ROW - 1, UPRIGHT_CORNER_COLOUR},  {-ROW + 1, UPRIGHT_CORNER_COLOUR},
};
// clang-format on

// Near the edges of the block every store is checked, one by one in order.
template <std::size_t N>
inline void plotChecked(Display& display, std::int32_t c, const StampPixel (&pixels)[N])
{
    for (const StampPixel& pixel : pixels) storeWorkPixel(display, c + pixel.offset, pixel.colour);
}

// The pixels of one stamp never overlap, so where the whole stamp lies inside
// the block the order of its stores does not show.
inline void plotReflectionInside(std::uint8_t* frame, std::int32_t c)
{
    frame[c - ROW] = REFLECTION_ARM_COLOUR;
    putRow(frame, c, REFLECTION_ARM_COLOUR, REFLECTION_CENTRE_COLOUR, REFLECTION_ARM_COLOUR);
    frame[c + ROW] = REFLECTION_ARM_COLOUR;
}

inline void plotUprightInside(std::uint8_t* frame, std::int32_t c)
{
    putRow(frame, c - ROW, UPRIGHT_CORNER_COLOUR, UPRIGHT_ARM_COLOUR, UPRIGHT_CORNER_COLOUR);
    putRow(frame, c, UPRIGHT_ARM_COLOUR, UPRIGHT_CENTRE_COLOUR, UPRIGHT_ARM_COLOUR);
    putRow(frame, c + ROW, UPRIGHT_CORNER_COLOUR, UPRIGHT_ARM_COLOUR, UPRIGHT_CORNER_COLOUR);
}

}  // namespace

// Each pixel goes where plotPixel would put it (offset y * 320 + x, rows
// wrapping at the edges, nothing stored beyond the spare byte), in plotPixel's order.
void stampReflectionAt(Display& display, const Projection& p)
{
    const std::int32_t c = centreOffset(p.screenX, p.reflectionRow);
    if (wholeStampInside(c))
        plotReflectionInside(display.workBuffer, c);
    else
        plotChecked(display, c, REFLECTION_PIXELS);
}

void stampUprightAt(Display& display, const Projection& p)
{
    const std::int32_t c = centreOffset(p.screenX, p.uprightRow);
    if (wholeStampInside(c))
        plotUprightInside(display.workBuffer, c);
    else
        plotChecked(display, c, UPRIGHT_PIXELS);
}

}  // namespace show
