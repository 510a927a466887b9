// The disabled look of a button's picture: a washed-out grey copy, so a child sees at once
// that the button does nothing now.
//
// Pixels: Rgba32, straight (not premultiplied) alpha, any row order (each pixel is changed on
// its own). Each pixel's grey is its luma (30 % red, 59 % green, 11 % blue, in whole bytes);
// red, green and blue become that grey lifted halfway to white, alpha three quarters of
// itself (rounded down). A fully transparent pixel stays fully transparent.
#pragma once

#include <span>

#include "platform/engine/color.h"

namespace vel {

void WashOut(std::span<Rgba32> pixels);

}  // namespace vel
