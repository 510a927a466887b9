/*
 * Pairs every object and component of the original trees with its counterpart in the copies, then
 * reads raw heap bytes to see which words of a copy still lead back to an original.
 * FindStrayReferences collects the pairs first, looks up the heap block of each next, and scans
 * last, because Reach has to know all scene blocks before it can stop at them. Nothing may be
 * freed or changed in either tree during the scan, since the recorded blocks are read again by
 * address. Findings name the original on both ends, as the copy has the same shape.
 */
#include "tests/references/stray_references.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <typeinfo>

#include "platform/engine/component.h"
#include "tests/references/heap_blocks.h"

namespace vel {
namespace {

using heap_blocks::Block;

// Both addresses are only used to look up heap blocks; the name is built from the original and
// serves as holder in one finding and as target in another.
struct Pair {
  const void* original;
  const void* copy;
  std::string name;
};

// Walks both trees in step, parent before children, matching components and children by index
// alone, so a differing order would pair unrelated objects.
void Collect(const GameObject& o, const GameObject& c, std::vector<Pair>& pairs) {
  assert(o.components().size() == c.components().size() &&
         o.children().size() == c.children().size() && "a copy has the original's shape");
  pairs.push_back({&o, &c, "object '" + o.Path() + "'"});
  // dynamic_cast to const void* gives the address of the whole derived component, whichever base
  // the stored pointer refers to.
  for (size_t i = 0; i < o.components().size(); ++i)
    pairs.push_back({dynamic_cast<const void*>(o.components()[i].get()),
                     dynamic_cast<const void*>(c.components()[i].get()),
                     Describe(*o.components()[i])});
  for (size_t i = 0; i < o.children().size(); ++i)
    Collect(*o.children()[i], *c.children()[i], pairs);
}

// The words of a block, pointer-aligned. The bytes are read as the allocator gave them (a
// vector's spare capacity included), so the reads are kept out of the address sanitizer's
// container checks.
__attribute__((no_sanitize("address"))) std::vector<uintptr_t> Words(const Block& b) {
  // The division drops a tail shorter than a word: with 8-byte pointers, a block of 20 bytes
  // yields 2 words and its last 4 bytes are not read.
  std::vector<uintptr_t> words(b.size / sizeof(uintptr_t));
  for (size_t i = 0; i < words.size(); ++i) {
    uintptr_t w = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.start + i * sizeof(uintptr_t));
    // Puts the lowest byte first, so the word equals the stored pointer on a little-endian
    // machine. Reading through unsigned char is allowed for bytes of any type.
    for (size_t k = 0; k < sizeof(uintptr_t); ++k) w |= uintptr_t{p[k]} << (8 * k);
    words[i] = w;
  }
  return words;
}

// The blocks reachable from `root` through at most kOwnedDepth pointers without passing
// through a scene object; each with its distance.
std::map<uintptr_t, std::pair<Block, int>> Reach(const Block& root,
                                                 const std::set<uintptr_t>& sceneBlocks) {
  std::map<uintptr_t, std::pair<Block, int>> seen;
  std::vector<std::pair<Block, int>> frontier{{root, 0}};
  while (!frontier.empty()) {
    // Taking from the back makes the walk depth-first, so a block can be met by a long path before
    // a short one.
    auto [b, depth] = frontier.back();
    frontier.pop_back();
    // A block at the depth limit or above the size limit stays in the result, but its words are
    // not followed.
    if (depth >= kOwnedDepth || b.size > kLargestBlock) continue;
    for (uintptr_t w : Words(b)) {
      std::optional<Block> to = heap_blocks::Containing(w);
      if (!to || to->start == root.start || sceneBlocks.count(to->start)) continue;
      auto [it, fresh] = seen.try_emplace(to->start, *to, depth + 1);
      // A shorter path queues the block again: one first met at depth 3, where following stops,
      // and later at depth 1 can now lead to blocks at depths 2 and 3. Equal or longer paths are
      // dropped, which also ends cycles.
      if (!fresh && it->second.second <= depth + 1) continue;
      it->second.second = depth + 1;
      frontier.push_back({*to, depth + 1});
    }
  }
  return seen;
}

}  // namespace

std::string Describe(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // The demangled name comes from malloc and is the caller's to free; on failure the result is
  // null, the mangled name is used, and free accepts the null.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string type = status == 0 && plain ? plain : mangled;
  std::free(plain);
  // Removes the five characters of the leading namespace only, so "vel::(anonymous
  // namespace)::Peer" becomes "(anonymous namespace)::Peer".
  if (type.rfind("vel::", 0) == 0) type = type.substr(5);
  return type + " on '" + (c.gameObject() ? c.gameObject()->Path() : std::string("?")) + "'";
}

std::string Describe(const StrayReference& s) {
  return "the copy of " + s.holder + " points at the original " + s.target +
         (s.depth == 0 ? " (byte " + std::to_string(s.offset) + " of the component)"
                       : " (from a block it owns, " + std::to_string(s.depth) +
                             " pointers away, byte " + std::to_string(s.offset) + ")");
}

std::vector<StrayReference> FindStrayReferences(
    const std::vector<const GameObject*>& originals,
    const std::vector<std::unique_ptr<GameObject>>& copies) {
  assert(originals.size() == copies.size() && "one copy per original");
  std::vector<Pair> pairs;
  for (size_t i = 0; i < originals.size(); ++i) Collect(*originals[i], *copies[i], pairs);

  std::map<uintptr_t, std::string> forbidden;  // original blocks, by start
  std::set<uintptr_t> sceneBlocks;
  std::vector<std::pair<Block, Block>> blocks;  // (original, copy) per pair
  std::vector<StrayReference> out;
  for (const Pair& p : pairs) {
    std::optional<Block> o = heap_blocks::Containing(p.original);
    std::optional<Block> c = heap_blocks::Containing(p.copy);
    if (!o || !c) {
      // A pair without a recorded block becomes a finding itself, so an unchecked object cannot
      // leave the result empty.
      out.push_back({p.name, "(not on the heap: cannot be checked)", 0, 0});
      // The empty entry keeps blocks and pairs aligned by index; its start of 0 makes the scan
      // below skip it.
      blocks.push_back({});
      continue;
    }
    forbidden[o->start] = p.name;
    sceneBlocks.insert(o->start);
    sceneBlocks.insert(c->start);
    blocks.push_back({*o, *c});
  }

  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [o, c] = blocks[i];
    if (!c.start) continue;
    // Whatever the original also reaches counts as shared, such as a service both point at, and is
    // not searched as the copy's own.
    const auto fromOriginal = Reach(o, sceneBlocks);
    std::vector<std::pair<Block, int>> owned{{c, 0}};
    for (const auto& [start, entry] : Reach(c, sceneBlocks))
      if (!fromOriginal.count(start)) owned.push_back(entry);
    // The copy's own bytes are scanned first, so a direct pointer is reported at depth 0 even if
    // an owned block repeats it. Owned blocks follow in address order, not by depth.
    std::set<uintptr_t> told;  // one finding per original pointed at
    for (const auto& [b, depth] : owned) {
      // Reach also returns blocks over the limit, so the size is tested again before reading.
      if (b.size > kLargestBlock) continue;
      const std::vector<uintptr_t> words = Words(b);
      for (size_t k = 0; k < words.size(); ++k) {
        std::optional<Block> to = heap_blocks::Containing(words[k]);
        // The insert comes last, so only words that hit an original are remembered in `told`.
        if (!to || !forbidden.count(to->start) || !told.insert(to->start).second) continue;
        out.push_back({pairs[i].name, forbidden[to->start], depth, k * sizeof(uintptr_t)});
      }
    }
  }
  return out;
}

}  // namespace vel
