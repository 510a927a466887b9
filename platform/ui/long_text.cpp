#include "platform/ui/long_text.h"

#include <algorithm>
#include <cmath>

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
void MeasureLines(float fontSize, float scale, float& first, float& step) {
  first = step = fontSize * 1.25f;
  TextRasterizer* r = TextRasterizer::Get();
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

}  // namespace

std::vector<std::string> LongText::Wrap(std::string_view text, int columns) {
  columns = std::max(columns, 1);
  std::vector<std::string> lines;
  std::string line;
  int count = 0;                          // code points in `line`
  size_t last_space = std::string::npos;  // byte index in `line` of its last breakable space
  int count_at_space = 0;
  auto end_line = [&]() {
    lines.push_back(line);
    line.clear();
    count = 0;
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
    if (count == columns) {
      if (ch == " ") {  // the line is full at a space: break there, the space dropped
        end_line();
        continue;
      }
      if (last_space != std::string::npos) {
        std::string rest = line.substr(last_space + 1);
        line.resize(last_space);
        const int rest_count = count - count_at_space - 1;
        end_line();
        line = rest;
        count = rest_count;
      } else {
        end_line();
      }
    }
    // A space after something else on the line is where it may break; leading ones are kept.
    if (ch == " " && count > 0 && line.find_first_not_of(' ') != std::string::npos) {
      last_space = line.size();
      count_at_space = count;
    }
    line += ch;
    ++count;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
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
    r->pivot = {0.5f, 1};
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
  MeasureLines(fontSize, scale, first_line_, line_height_);
  const float inner = std::max(1.0f, width - 2 * padding);
  const int cols = columns > 0 ? columns : std::max(8, static_cast<int>(inner / (fontSize * 0.6f)));
  lines_ = Wrap(text_, cols);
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
    tr->sizeDelta = {-2 * padding, first_line_ + line_height_ * (per - 1) + 2};
    tr->anchoredPosition = {0, -(padding + chunk_step * c)};
  }
}

}  // namespace vel
