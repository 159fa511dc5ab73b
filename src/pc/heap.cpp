#include "pc/heap.h"

#include <algorithm>
#include <memory>

namespace pc {

namespace {

// Fresh memory is not clear: what earlier programs left there. The same
// leftovers every run keep runs repeatable: the top bytes of a linear
// congruential sequence, one step a byte.
constexpr std::uint32_t LEFTOVER_SEED = 0x2F6B1D35u, LEFTOVER_MULTIPLIER = 1664525u, LEFTOVER_INCREMENT = 1013904223u;

// The sequence is walked in LANES interleaved lanes, each LANES steps at a
// time, so that the steps do not wait on each other: the same bytes, made
// several at once.
constexpr std::size_t LANES = 8;

struct Step {
    std::uint32_t multiplier, increment;
};

// LANES steps of the sequence as one: state * multiplier + increment.
constexpr Step stepsAtOnce()
{
    Step step{1, 0};
    for (std::size_t i = 0; i < LANES; ++i)
        step = {step.multiplier * LEFTOVER_MULTIPLIER, step.increment * LEFTOVER_MULTIPLIER + LEFTOVER_INCREMENT};
    return step;
}

void fillWithLeftovers(std::uint8_t* bytes, std::size_t size)
{
    constexpr Step jump = stepsAtOnce();
    std::uint32_t lanes[LANES];
    std::uint32_t state = LEFTOVER_SEED;
    for (std::uint32_t& lane : lanes) lane = state = state * LEFTOVER_MULTIPLIER + LEFTOVER_INCREMENT;
    std::size_t i = 0;
    for (; i + LANES <= size; i += LANES) {
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            bytes[i + lane] = static_cast<std::uint8_t>(lanes[lane] >> 24);
            lanes[lane] = lanes[lane] * jump.multiplier + jump.increment;
        }
    }
    for (std::size_t lane = 0; i < size; ++i, ++lane) bytes[i] = static_cast<std::uint8_t>(lanes[lane] >> 24);
}

}  // namespace

std::uint8_t* allocateBlock(Heap& heap, std::size_t size)
{
    if (size > heap.capacity - heap.used) return nullptr;
    // Left uninitialised, as make_unique_for_overwrite would (which the browser build's library lacks).
    HeapBlock block{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
    std::uint8_t* bytes = block.bytes.get();
    fillWithLeftovers(bytes, size);
    heap.blocks.push_back(std::move(block));
    heap.used += size;
    return bytes;
}

void freeBlock(Heap& heap, std::uint8_t* block)
{
    const auto found = std::find_if(heap.blocks.begin(), heap.blocks.end(), [block](const HeapBlock& b) { return b.bytes.get() == block; });
    if (found == heap.blocks.end()) return;
    heap.used -= found->size;
    heap.blocks.erase(found);
}

}  // namespace pc
