#include "platform/ui/long_text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/text_rasterizer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace vel {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The line heights at `fontSize` canvas units drawn at `scale` pixels per unit, as the
// rasterizer makes them at that pixel size (a font's line height does not grow in proportion
// with its size): one line's, and the step from one line to the next. Without a rasterizer:
// 1.25 x the size for both.
void MeasureLines(TextRasterizer* r, float fontSize, float scale, float& first, float& step) {
  first = step = fontSize * 1.25f;
  if (!r || scale <= 0) return;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  style.wrapWidth = style.pixelSize * 4;
  auto one = r->Render("Ag", style);
  auto two = r->Render("Ag\nAg", style);
  if (!one || !two || two->height() <= one->height()) return;
  first = static_cast<float>(one->height()) / scale;
  step = static_cast<float>(two->height() - one->height()) / scale;
}

// The average advance of each kind of character at `fontSize` units drawn at `scale` pixels per
// unit, from single lines the rasterizer draws. Without one: 0.6 x the size for all.
LongText::GlyphWidths MeasureGlyphs(TextRasterizer* r, float fontSize, float scale) {
  LongText::GlyphWidths w;
  w.upper = w.lower = w.digit = w.space = w.other = fontSize * 0.6f;
  if (!r || scale <= 0) return w;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  auto each = [&](std::string_view sample, int count, float& out) {
    auto t = r->Render(sample, style);
    if (t && t->width() > 0) out = static_cast<float>(t->width()) / count / scale;
  };
  each("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26, w.upper);
  each("abcdefghijklmnopqrstuvwxyz", 26, w.lower);
  each("0123456789", 10, w.digit);
  each(".,;:!?'\"()[]/-_*&@#%+=<>", 24, w.other);
  auto with = r->Render("a a a a a", style), without = r->Render("aaaaa", style);
  if (with && without && with->width() > without->width()) {
    w.space = static_cast<float>(with->width() - without->width()) / 4 / scale;
  }
  return w;
}

}  // namespace

float LongText::GlyphWidths::Of(std::string_view ch) const {
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  if (ch.size() > 1) return lower;  // accented letters, mostly small ones
  if (c >= 'A' && c <= 'Z') return upper;
  if (c >= 'a' && c <= 'z') return lower;
  if (c >= '0' && c <= '9') return digit;
  if (c == ' ') return space;
  return other;
}

std::vector<std::string> LongText::Wrap(std::string_view text, float width,
                                        const GlyphWidths& widths) {
  std::vector<std::string> lines;
  std::string line;
  float line_w = 0;
  size_t last_space = std::string::npos;  // byte index in `line` of its last breakable space
  float w_at_space = 0, space_w = 0;      // the line's width before that space, and its own
  auto end_line = [&]() {
    lines.push_back(line);
    line.clear();
    line_w = 0;
    last_space = std::string::npos;
  };
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    while (i + len < text.size() && IsContinuation(static_cast<unsigned char>(text[i + len])))
      ++len;
    std::string_view ch = text.substr(i, len);
    i += len;
    if (ch == "\r") continue;
    if (ch == "\n") {
      end_line();
      continue;
    }
    if (ch == "\t") ch = " ";
    const float cw = widths.Of(ch);
    bool dropped = false;
    while (!line.empty() && line_w + cw > width + 1e-3f) {
      if (ch == " ") {  // the line is full at a space: break there, the space dropped
        end_line();
        dropped = true;
        break;
      }
      if (last_space == std::string::npos) {  // one word longer than a line: cut it
        end_line();
        break;
      }
      std::string rest = line.substr(last_space + 1);
      const float rest_w = line_w - w_at_space - space_w;
      line.resize(last_space);
      end_line();
      line = std::move(rest);
      line_w = rest_w;
    }
    if (dropped) continue;
    // A space after something else on the line is where it may break; leading ones are kept.
    if (ch == " " && line.find_first_not_of(' ') != std::string::npos) {
      last_space = line.size();
      w_at_space = line_w;
      space_w = cw;
    }
    line += ch;
    line_w += cw;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> LongText::Wrap(std::string_view text, float width) {
  return Wrap(text, width, GlyphWidths{});
}

void LongText::SetText(std::string text) {
  text_ = std::move(text);
  laid_out_width_ = -1;
}

void LongText::RemapReferences(const CloneMap& map) {
  map.Remap(scroll);
  slots_.clear();
  slot_chunk_.clear();
  laid_out_width_ = -1;
}

std::vector<int> LongText::shownChunks() const {
  return slot_chunk_;
}

Text* LongText::Slot(size_t i) {
  while (slots_.size() <= i) {
    GameObject* o = gameObject()->AddChild("Chunk" + std::to_string(slots_.size()));
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0, 1};
    Text* t = o->AddComponent<Text>();
    t->raycastTarget = false;
    t->alignment = UiAlignment::kUpperLeft;
    slots_.push_back(t);
    slot_chunk_.push_back(-1);
  }
  return slots_[i];
}

void LongText::Layout(float width, float scale) {
  laid_out_width_ = width;
  laid_out_scale_ = scale;
  const Engine* engine = engineIfAny();
  TextRasterizer* rasterizer = engine ? engine->services().text : nullptr;
  MeasureLines(rasterizer, fontSize, scale, first_line_, line_height_);
  const float inner = std::max(1.0f, width - 2 * padding);
  // A little short of the width: the averages are not every line's exact width, and a line
  // the rasterizer had to break again would push its chunk onto the next.
  lines_ = Wrap(text_, inner * 0.94f, MeasureGlyphs(rasterizer, fontSize, scale));
  auto* r = gameObject()->GetComponent<RectTransform>();
  const float height =
      2 * padding + (lines_.empty() ? 0 : first_line_ + line_height_ * (lines_.size() - 1));
  r->SetHeight(height);
  for (size_t i = 0; i < slots_.size(); ++i) slot_chunk_[i] = -1;
}

void LongText::LateUpdate() {
  auto* r = gameObject()->GetComponent<RectTransform>();
  if (!r || !scroll) return;
  const float width = r->rect().w;
  // Pixels per canvas unit: what the text is rasterized at.
  const float scale = width > 0 ? r->ScreenRect().w / width : 0;
  if (width != laid_out_width_ || scale != laid_out_scale_) Layout(width, scale);
  const int per = std::max(1, chunkLines);
  const int chunks = static_cast<int>((lines_.size() + per - 1) / per);
  const float chunk_step = line_height_ * per;
  GameObject* view = scroll->viewportObject();
  auto* vr = view ? view->GetComponent<RectTransform>() : nullptr;
  const float view_h = vr ? vr->rect().h : 0;
  // How far the content's top has moved above the viewport's top (content anchored at top).
  const float offset = std::max(0.0f, r->anchoredPosition.y - padding);
  const int first = chunk_step > 0 ? static_cast<int>(offset / chunk_step) : 0;
  const size_t needed =
      chunk_step > 0 ? static_cast<size_t>(std::ceil(view_h / chunk_step)) + 1 : 1;
  for (size_t k = 0; k < needed; ++k) Slot(k);
  const size_t n = slots_.size();
  for (int c = first; c < first + static_cast<int>(n); ++c) {
    const size_t slot = static_cast<size_t>(c) % n;
    Text* t = slots_[slot];
    if (c >= chunks) {
      t->gameObject()->SetActive(false);
      slot_chunk_[slot] = -1;
      continue;
    }
    t->gameObject()->SetActive(true);
    t->fontSize = fontSize;
    t->color = color;
    if (slot_chunk_[slot] != c) {
      std::string s;
      const size_t from = static_cast<size_t>(c) * per;
      const size_t to = std::min(lines_.size(), from + per);
      for (size_t l = from; l < to; ++l) {
        if (l > from) s += '\n';
        s += lines_[l].empty() ? std::string(" ") : lines_[l];
      }
      t->text = s;
      slot_chunk_[slot] = c;
    }
    auto* tr = t->gameObject()->GetComponent<RectTransform>();
    // From the left margin to the right edge: the right margin is room for a line a little
    // wider than measured.
    tr->sizeDelta = {-padding, first_line_ + line_height_ * (per - 1) + 2};
    tr->anchoredPosition = {padding, -(padding + chunk_step * c)};
  }
}

}  // namespace vel
