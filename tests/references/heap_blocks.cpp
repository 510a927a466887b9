// The global operator new and delete of the reference test binary, recording every live block
// (see heap_blocks.h). The table allocates with malloc, so recording never recurses; it is
// never destroyed, as blocks are freed until the process ends.
#include "tests/references/heap_blocks.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace vel::heap_blocks {
namespace {

template <class T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <class U>
  MallocAllocator(const MallocAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::malloc(n * sizeof(T));
    if (!p) std::abort();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  bool operator==(const MallocAllocator<U>&) const {
    return true;
  }
};

using Table =
    std::map<uintptr_t, size_t, std::less<>, MallocAllocator<std::pair<const uintptr_t, size_t>>>;

struct Registry {
  std::mutex mutex;
  Table blocks;
};

Registry& registry() {
  alignas(Registry) static unsigned char storage[sizeof(Registry)];
  static Registry* r = new (storage) Registry();
  return *r;
}

// Blocks are handed out zeroed: a copy's padding bytes then hold no stale address that a
// freed block left there, which the reference check would read as a pointer.
void* Record(void* p, size_t size) {
  if (!p) throw std::bad_alloc();
  std::memset(p, 0, size);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.blocks[reinterpret_cast<uintptr_t>(p)] = size == 0 ? 1 : size;
  return p;
}

void Forget(void* p) {
  if (!p) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.blocks.erase(reinterpret_cast<uintptr_t>(p));
}

void* Aligned(size_t size, std::align_val_t align) {
  const size_t a = static_cast<size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

std::optional<Block> Containing(const void* address) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.blocks.upper_bound(a);
  if (it == r.blocks.begin()) return std::nullopt;
  --it;
  Block b{it->first, it->second};
  if (!b.Contains(a)) return std::nullopt;
  return b;
}

}  // namespace vel::heap_blocks

using vel::heap_blocks::Forget;
using vel::heap_blocks::Record;

void* operator new(size_t n) {
  return Record(std::malloc(n ? n : 1), n);
}
void* operator new[](size_t n) {
  return Record(std::malloc(n ? n : 1), n);
}
void* operator new(size_t n, std::align_val_t a) {
  return Record(vel::heap_blocks::Aligned(n ? n : 1, a), n);
}
void* operator new[](size_t n, std::align_val_t a) {
  return Record(vel::heap_blocks::Aligned(n ? n : 1, a), n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  return p ? Record(p, n) : nullptr;
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  return p ? Record(p, n) : nullptr;
}
void operator delete(void* p) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Forget(p);
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Forget(p);
  std::free(p);
}
