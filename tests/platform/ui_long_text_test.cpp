// LongText: its line breaking, and that a long text in a scroll view is drawn only where the
// viewport shows it, chunks meeting without a gap.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/long_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::UiTest;

TEST(LongTextWrap, BreaksAtSpacesKeepsLineBreaksAndCountsCodePoints) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    int columns;
    Lines lines;
  } cases[] = {
      {"", 10, {}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},  // the space at the break is dropped
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},   // a word longer than a line is cut
      {"a\n\nb\n", 5, {"a", "", "b"}},             // empty lines kept, no line after the last
      {"  indented text", 10, {"  indented", "text"}},
      {"licença é ótima", 7, {"licença", "é ótima"}},  // é, ç, ó are one column each
      {"x\r\ny\tz", 5, {"x", "y z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongText::Wrap(c.text, static_cast<float>(c.columns)), c.lines)
        << '"' << c.text << "\" at " << c.columns;
  }
  // Capitals twice as wide as the rest: fewer of them fit on a line.
  LongText::GlyphWidths wide_caps;
  wide_caps.upper = 2;
  EXPECT_EQ(LongText::Wrap("ABC d", 5, wide_caps), (std::vector<std::string>{"AB", "C d"}));
  EXPECT_EQ(LongText::Wrap("abc d", 5, wide_caps), (std::vector<std::string>{"abc d"}));
}

// Every string renders as (characters x size / 2) wide and (lines x 1.5 size) tall, like a
// font whose line step is 1.5 times its size.
class LineRasterizer : public TextRasterizer {
 public:
  std::shared_ptr<Texture> Render(std::string_view utf8, const TextStyle& style) override {
    if (utf8.find("line ") != std::string_view::npos) ++renders;  // the text's, not a measure
    const int lines = 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
    return Texture::Create(std::max<int>(1, static_cast<int>(utf8.size()) * style.pixelSize / 2),
                           lines * style.pixelSize * 3 / 2);
  }
  int renders = 0;
};

class LongTextTest : public UiTest {
 protected:
  void SetUp() override { engine.services().text = &fake; }
  void TearDown() override { engine.services().text = nullptr; }
  // A vertical scroll view 200 x 100 units over a LongText of `lines` lines of text.
  void BuildView(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
    Build([&](Scene&, GameObject* c) {
      GameObject* view = Box(c, "Scroll View", {100, 100, 200, 100});
      GameObject* viewport = view->AddChild("Viewport");
      viewport->AddComponent<RectTransform>()->Stretch();
      content = viewport->AddChild("Content")->AddComponent<RectTransform>();
      content->Place({0.5f, 1}, {200, 10}, {0, 0}, {0.5f, 1});
      content->anchorMin = {0, 1};
      content->anchorMax = {1, 1};
      content->sizeDelta = {0, 10};
      scroll = view->AddComponent<ScrollRect>();
      scroll->horizontal = false;
      scroll->content = content;
      scroll->viewport = viewport->GetComponent<RectTransform>();
      long_text = content->gameObject()->AddComponent<LongText>();
      long_text->fontSize = 10;
      long_text->chunkLines = 4;
      long_text->padding = 5;
      long_text->scroll = scroll;
      long_text->SetText(text);
    });
    engine.Step();
  }
  LineRasterizer fake;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  LongText* long_text = nullptr;
};

TEST_F(LongTextTest, OnlyTheChunksInTheViewportAreDrawnAndTheyMeetWithoutAGap) {
  BuildView(1000);
  ASSERT_EQ(long_text->lines().size(), 1000u);
  // The rasterizer's line step at this size: 1.5 x 10 units.
  EXPECT_FLOAT_EQ(long_text->lineHeight(), 15);
  EXPECT_FLOAT_EQ(content->rect().h, 2 * 5 + 15 + 15 * 999);
  // A chunk is 4 lines = 60 units; the 100-unit viewport shows at most 3 of them.
  auto drawn = [&] {
    RenderQueue queue;
    UiRenderer().BuildDrawList(*engine.scene(), kWidth, kHeight, queue);
    std::vector<int> chunks;
    for (int c : long_text->shownChunks()) {
      if (c >= 0) chunks.push_back(c);
    }
    std::sort(chunks.begin(), chunks.end());
    return chunks;
  };
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2}));
  const int renders_at_top = fake.renders;
  EXPECT_EQ(renders_at_top, 3);

  // Scrolled to line 500 (500 x 15 units down): the chunks there, each placed one chunk
  // below the one before.
  content->anchoredPosition = {0, 5 + 15.0f * 500};
  engine.Step();
  EXPECT_EQ(drawn(), (std::vector<int>{125, 126, 127}));
  std::vector<float> tops;
  for (const auto& child : content->gameObject()->children()) {
    if (child->activeSelf())
      tops.push_back(child->GetComponent<RectTransform>()->anchoredPosition.y);
  }
  std::sort(tops.begin(), tops.end());
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_FLOAT_EQ(tops[1] - tops[0], 60);
  EXPECT_FLOAT_EQ(tops[2] - tops[1], 60);
  EXPECT_FLOAT_EQ(tops[2], -(5 + 60.0f * 125));
  // Only the new chunks were rasterized, never the whole text.
  EXPECT_EQ(fake.renders - renders_at_top, 3);
}

}  // namespace
}  // namespace vel
