// The heap the program takes its frame blocks from, with a capacity so that
// running out of memory can be provoked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pc {

// Free conventional memory of a typical DOS machine of the time.
constexpr std::size_t DEFAULT_HEAP_CAPACITY = 560 * 1024;

struct HeapBlock {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

struct Heap {
    std::size_t capacity = DEFAULT_HEAP_CAPACITY;
    std::size_t used = 0;
    std::vector<HeapBlock> blocks;
};

// A block holding whatever the memory held before (leftovers of earlier
// programs, the same in every run), or nullptr when the capacity does not
// allow it.
std::uint8_t* allocateBlock(Heap& heap, std::size_t size);

// Returns a block; a pointer the heap did not hand out is ignored.
void freeBlock(Heap& heap, std::uint8_t* block);

}  // namespace pc
