// LongText: a text too long to draw at once (the licence notices, say), on the content of a
// vertical ScrollRect. The text is broken into lines of at most `columns` characters (code
// points; 0: as many as the element's width holds at about 0.6 of the font size each) at
// spaces, its own line breaks kept; the element is made as tall as all the lines. Only what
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
  int columns = 0;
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

  // `text` broken into lines of at most `columns` code points: at the last space that fits
  // (the space dropped), else inside the word; '\n' ends a line, a line's leading spaces are
  // kept, '\r' and tabs become nothing and a space.
  static std::vector<std::string> Wrap(std::string_view text, int columns);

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
