// Finds references that a copy made by Engine::CopyDetached (or Instantiate) still has into
// its originals: the check behind "every reference a component holds is re-pointed by its
// RemapReferences", made without a list of the component's fields.
//
// Contract: `copies[i]` is the copy of `originals[i]`, and both trees have the same shape (the
// copy was just made). For each copied object and component the check reads the bytes of its
// heap block and of the blocks the copy owns (those it reaches, up to kOwnedDepth pointers
// away, that the original does not reach: a copied vector's buffer, a copied callback's
// captures), never crossing into another scene object. A word that holds the address of (or
// inside) an original object or component of the subtrees is a stray reference: the copy would
// act on the original. Blocks larger than kLargestBlock (pixels) are neither read nor followed.
// Only references that are set can be found: a field left null in the scenes checks nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace vel {

struct StrayReference {
  std::string holder;  // the copied component (or object) that holds it: "uiControl on 'Control'"
  std::string target;  // the original it points at: "AlertModal on 'Canvas/Alert'"
  int depth = 0;       // 0: in the holder's own bytes; n: n pointers away, in a block it owns
  size_t offset = 0;   // the byte of that block
};

inline constexpr int kOwnedDepth = 3;
inline constexpr size_t kLargestBlock = size_t{1} << 20;

std::vector<StrayReference> FindStrayReferences(
    const std::vector<const GameObject*>& originals,
    const std::vector<std::unique_ptr<GameObject>>& copies);

// "Type on 'path'", the component's class name as the compiler spells it.
std::string Describe(const Component& c);
std::string Describe(const StrayReference& s);

}  // namespace vel
