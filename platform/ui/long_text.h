// LongText: a text too long to draw at once (the licence notices, say), on the content of a
// vertical ScrollRect. The text is broken into lines that fit the element's width (less its
// padding) at spaces, its own line breaks kept, measuring each character by the average width
// of its kind (capitals, small letters, digits, spaces, the rest) as the rasterizer draws them
// at that size; the element is made as tall as all the lines. Only what
// meets the scroll view's viewport is drawn: the lines go in chunks of `chunkLines`, and a few
// Text children, reused as the content moves, each show one chunk, so a chunk is rasterized
// when it comes into view and the whole text never is. The line height is the rasterizer's at
// the pixel size drawn (measured again when the width or the canvas scale changes), so the
// chunks meet without a gap or an overlap.
//
//   SetText(text)   the text to show; the lines are made again at the next LateUpdate
//   scroll          the ScrollRect whose viewport decides what is shown (required)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace vel {

class ScrollRect;
class Text;

class LongText : public ComponentOf<LongText> {
 public:
  float fontSize = 14;
  Rgba color{0, 0, 0, 1};
  int chunkLines = 24;
  float padding = 10;  // canvas units around the text
  ScrollRect* scroll = nullptr;

  void SetText(std::string text);
  const std::string& text() const { return text_; }
  // The lines as made for the current width (empty before the first LateUpdate).
  const std::vector<std::string>& lines() const { return lines_; }
  float lineHeight() const { return line_height_; }
  // The chunk each Text child shows (-1: none), in child order.
  std::vector<int> shownChunks() const;

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

  // The width of one character (a code point, given as its UTF-8 bytes) by its kind; any
  // other code point counts as a small letter.
  struct GlyphWidths {
    float upper = 1, lower = 1, digit = 1, space = 1, other = 1;
    float Of(std::string_view ch) const;
  };
  // `text` broken into lines no wider than `width`: at the last space that fits (the space
  // dropped), else inside the word; '\n' ends a line, a line's leading spaces are kept, '\r'
  // and tabs become nothing and a space. With the default widths, `width` counts code points.
  static std::vector<std::string> Wrap(std::string_view text, float width,
                                       const GlyphWidths& widths);
  static std::vector<std::string> Wrap(std::string_view text, float width);

 private:
  void Layout(float width, float scale);
  Text* Slot(size_t i);

  std::string text_;
  std::vector<std::string> lines_;
  std::vector<Text*> slots_;
  std::vector<int> slot_chunk_;
  float laid_out_width_ = -1;
  float laid_out_scale_ = -1;
  float line_height_ = 0;
  float first_line_ = 0;  // the first line's height (its ascent and descent)
};

}  // namespace vel
