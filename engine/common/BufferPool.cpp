#include "engine/common/BufferPool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/os/System.h"

namespace orvik {

BufferPool::~BufferPool() { clear(); }

namespace {

uint64_t mappedSize(uint64_t bytes) { return (bytes + 15) & ~uint64_t(15); }

} // namespace

void BufferPool::releaseBlock() {
    os::freeZeroedMemory(block, mappedSize(blockBytes));
    block = nullptr;
    blockBytes = 0;
    writtenBytes = 0;
    freeList = nullptr;
    bytesInUse = 0;
    peakBytes = 0;
}

bool BufferPool::allocateBlock(uint64_t bytes) {
    if (bytes < sizeof(FreeNode))
        return false;
    // Page alignment (so 16 bytes) keeps the first buffer at block + 16.
    void* memory = os::allocateZeroedMemory(mappedSize(bytes));
    // When the heap refuses, the old block stays: buffers handed out from it remain
    // valid memory for whoever still points at them.
    if (!memory)
        return false;
    releaseBlock();
    block = static_cast<uint8_t*>(memory);
    blockBytes = bytes;
    writtenBytes = 0;
    return true;
}

void* BufferPool::allocate(uint64_t bytes, uint64_t alignment) {
    if (alignment == 0)
        alignment = 16;
    FreeNode* previous = nullptr;
    for (FreeNode* node = freeList; node; previous = node, node = node->next) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(node);
        uint64_t gap = alignment - (a % alignment);
        if (gap < 16)
            gap += alignment * ((16 - gap + alignment - 1) / alignment);
        if (node->size < bytes + gap)
            continue;
        const uint64_t remainder = node->size - (gap + bytes);
        FreeNode* successor = node->next;
        if (remainder != 0) {
            // A remainder too small to hold a node's fields is still recorded in
            // the header-free tail; only write it when it fits.
            auto* rest = reinterpret_cast<FreeNode*>(a + gap + bytes);
            if (remainder >= sizeof(FreeNode)) {
                rest->size = remainder;
                rest->next = node->next;
                successor = rest;
            }
        }
        if (previous)
            previous->next = successor;
        else
            freeList = successor;
        uint8_t* result = reinterpret_cast<uint8_t*>(a + gap);
        const uint64_t taken = gap + bytes;
        std::memcpy(result - 16, &taken, sizeof taken);
        result[-8] = static_cast<uint8_t>(gap - 16);
        bytesInUse += taken;
        peakBytes = std::max(peakBytes, bytesInUse);
        // The header, the buffer and a remainder node written after it.
        const auto end = static_cast<uint64_t>(result - block) + bytes + sizeof(FreeNode);
        writtenBytes = std::max(writtenBytes, std::min(end, blockBytes));
        return result;
    }
    return nullptr;
}

float* BufferPool::allocateNamed(uint32_t count, const char* name) {
    MutexLock guard(*this);
    const uint64_t bytes = (static_cast<uint64_t>(count) * 4 + 16 + 15) & ~uint64_t(15);
    const uint64_t neverWritten = writtenBytes;
    void* memory = block ? allocate(bytes, 16) : nullptr;
    if (!memory) {
        ++allocationFailures;
        return nullptr;
    }
    const bool zeroAlready = static_cast<uint64_t>(static_cast<uint8_t*>(memory) - block) >= neverWritten;
    if (!(zeroAlready && bytes >= kLazyBytes))
        std::memset(memory, 0, bytes);
    try {
        registry_[reinterpret_cast<uintptr_t>(memory)] = Entry{bytes, name ? name : "", true};
    } catch (const std::bad_alloc&) {
        // The registry is bookkeeping only; the buffer itself is valid.
    }
    return static_cast<float*>(memory);
}

void BufferPool::reset() {
    allocationFailures = 0;
    bytesInUse = 0;
    peakBytes = 0;
    freeList = nullptr;
    if (block && blockBytes >= sizeof(FreeNode)) {
        freeList = reinterpret_cast<FreeNode*>(block);
        freeList->size = blockBytes;
        freeList->next = nullptr;
        writtenBytes = std::max<uint64_t>(writtenBytes, sizeof(FreeNode));
    }
    MutexLock guard(*this);
    for (auto it = registry_.begin(); it != registry_.end();)
        it = it->second.inUse ? registry_.erase(it) : std::next(it);
}

void BufferPool::clear() {
    {
        MutexLock guard(*this);
        registry_.clear();
    }
    releaseBlock();
}

} // namespace orvik
