// Every block of this test binary's C++ heap, with its size: the binary replaces the global
// operator new and delete (heap_blocks.cpp) and records each live block. The reference test
// reads a component's bytes through it without knowing the component's type: a word of a block
// that holds the address of (or inside) another live block is a pointer to it, and only live
// blocks are ever read, so the walk is safe whatever the bytes are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vel::heap_blocks {

struct Block {
  uintptr_t start = 0;
  size_t size = 0;
  bool Contains(uintptr_t a) const { return a >= start && a < start + size; }
  bool operator<(const Block& o) const { return start < o.start; }
  bool operator==(const Block& o) const { return start == o.start; }
};

// The live block that holds the byte at `address`, if any.
std::optional<Block> Containing(const void* address);
inline std::optional<Block> Containing(uintptr_t address) {
  return Containing(reinterpret_cast<const void*>(address));
}

}  // namespace vel::heap_blocks
