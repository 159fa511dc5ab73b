#include "projection/stamps.h"

#include "projection/particle_colours.h"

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
    Projection p;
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
    const Projection p = projectParticle(tables, particle);
    const std::int16_t x = p.screenX;
    const std::int16_t r = p.reflectionRow;
    plotPixel(display, x, r, REFLECTION_CENTRE_COLOUR);
    plotPixel(display, x, static_cast<std::int16_t>(r + 1), REFLECTION_ARM_COLOUR);
    plotPixel(display, x, static_cast<std::int16_t>(r - 1), REFLECTION_ARM_COLOUR);
    plotPixel(display, static_cast<std::int16_t>(x + 1), r, REFLECTION_ARM_COLOUR);
    plotPixel(display, static_cast<std::int16_t>(x - 1), r, REFLECTION_ARM_COLOUR);
}

void stampUpright(Display& display, const TrigTables& tables, Particle particle)
{
    const Projection p = projectParticle(tables, particle);
    const std::int16_t x = p.screenX;
    const std::int16_t r = p.uprightRow;
    const auto left = static_cast<std::int16_t>(x - 1);
    const auto right = static_cast<std::int16_t>(x + 1);
    const auto above = static_cast<std::int16_t>(r - 1);
    const auto below = static_cast<std::int16_t>(r + 1);
    plotPixel(display, x, r, UPRIGHT_CENTRE_COLOUR);
    plotPixel(display, x, below, UPRIGHT_ARM_COLOUR);
    plotPixel(display, x, above, UPRIGHT_ARM_COLOUR);
    plotPixel(display, right, r, UPRIGHT_ARM_COLOUR);
    plotPixel(display, left, r, UPRIGHT_ARM_COLOUR);
    plotPixel(display, left, above, UPRIGHT_CORNER_COLOUR);
    plotPixel(display, right, below, UPRIGHT_CORNER_COLOUR);
    plotPixel(display, left, below, UPRIGHT_CORNER_COLOUR);
    plotPixel(display, right, above, UPRIGHT_CORNER_COLOUR);
}
