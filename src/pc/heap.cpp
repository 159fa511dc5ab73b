#include "pc/heap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace pc {

namespace {

// Fresh memory is not clear: what earlier programs left there. The same
// leftovers every run keep runs repeatable: the top bytes of a linear
// congruential sequence, one step a byte, from the block's start.
constexpr std::uint32_t LEFTOVER_SEED = 0x2F6B1D35u, LEFTOVER_MULTIPLIER = 1664525u, LEFTOVER_INCREMENT = 1013904223u;

// The first 64 KB of the leftovers, made when the program is compiled: a
// block takes them with one copy. Bytes beyond go on with the sequence from
// where the table ends. The page, whose first load is kept small, makes
// them all as it goes: the build says how large the table is
// (VERLUHE_LEFTOVER_TABLE_BYTES, CMakeLists.txt).
constexpr std::size_t TABLE_BYTES = VERLUHE_LEFTOVER_TABLE_BYTES;

struct LeftoverTable {
    std::array<std::uint8_t, TABLE_BYTES> bytes{};
    std::uint32_t stateAfter = LEFTOVER_SEED;  // the sequence's state after the table's last byte
};

constexpr LeftoverTable makeLeftoverTable()
{
    LeftoverTable table;
    for (std::uint8_t& byte : table.bytes) {
        table.stateAfter = table.stateAfter * LEFTOVER_MULTIPLIER + LEFTOVER_INCREMENT;
        byte = static_cast<std::uint8_t>(table.stateAfter >> 24);
    }
    return table;
}

constexpr LeftoverTable LEFTOVERS = makeLeftoverTable();

void fillWithLeftovers(std::uint8_t* bytes, std::size_t size)
{
    const std::size_t fromTable = std::min(size, TABLE_BYTES);
    std::memcpy(bytes, LEFTOVERS.bytes.data(), fromTable);
    std::uint32_t state = LEFTOVERS.stateAfter;
    for (std::size_t i = fromTable; i < size; ++i) {
        state = state * LEFTOVER_MULTIPLIER + LEFTOVER_INCREMENT;
        bytes[i] = static_cast<std::uint8_t>(state >> 24);
    }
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
