#include "pc/heap.h"

#include <algorithm>

namespace pc {

std::uint8_t* allocateBlock(Heap& heap, std::size_t size)
{
    if (size > heap.capacity - heap.used) return nullptr;
    HeapBlock block{std::make_unique<std::uint8_t[]>(size), size};
    std::uint8_t* bytes = block.bytes.get();
    heap.blocks.push_back(std::move(block));
    heap.used += size;
    return bytes;
}

void freeBlock(Heap& heap, std::uint8_t* block)
{
    const auto found = std::find_if(heap.blocks.begin(), heap.blocks.end(),
                                    [block](const HeapBlock& b) { return b.bytes.get() == block; });
    if (found == heap.blocks.end()) return;
    heap.used -= found->size;
    heap.blocks.erase(found);
}

}  // namespace pc
