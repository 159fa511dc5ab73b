#include "pc/heap.h"

#include <algorithm>
#include <memory>

namespace pc {

namespace {

// Fresh memory is not clear: what earlier programs left there. The same
// leftovers every run keep runs repeatable.
void fillWithLeftovers(std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t state = 0x2F6B1D35u;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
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
