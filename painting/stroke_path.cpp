// Stamp centres along a segment; the contract is in stroke_path.h.
#include "painting/stroke_path.h"

namespace vel {

std::vector<Vec2> StampPoints(Vec2 start, Vec2 end, int stampWidth) {
  std::vector<Vec2> points;
  ForEachStampPoint(start, end, stampWidth, [&](Vec2 p) { points.push_back(p); });
  return points;
}

}  // namespace vel
