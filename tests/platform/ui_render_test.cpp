// The UI draw list: order, positions, tints, clipping, text and aspect fitting.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/ui_test_util.h"

namespace vel {
namespace {

using uitest::UiTest;

// Draws straight from the scene the harness built, so each test sets component fields, calls Draw
// and compares quads in screen pixels, with y growing upwards from the bottom-left corner.
class UiRenderTest : public UiTest {
 protected:
  // Builds a new list on each call without stepping the engine, so a field changed just before
  // shows up in the result. The quads are returned by value because the queue is local.
  std::vector<DrawQuad> Draw() {
    RenderQueue queue;
    UiRenderer().BuildDrawList(*engine.scene(), kWidth, kHeight, queue);
    return queue.quads();
  }
  // Needs an object that already has an Image, so not a Box made with `image` false.
  static Image* Tinted(GameObject* o, Rgba c) {
    Image* i = o->GetComponent<Image>();
    i->color = c;
    return i;
  }
};

TEST_F(UiRenderTest, CanvasesBySortingOrderThenParentsBeforeChildrenWithClipAndAlpha) {
  Build([&](Scene& s, GameObject* c) {
    // The canvas made first gets the higher order, so the expected list can come only from
    // sortingOrder and not from creation order.
    c->GetComponent<Canvas>()->sortingOrder = 2;
    GameObject* panel = Box(c, "Panel", {0, 0, 200, 100});
    Tinted(panel, {1, 0, 0, 1});
    Tinted(Box(panel, "Child", {10, 10, 20, 20}), {0, 0, 1, 1});
    Box(panel, "Hidden", {0, 0, 5, 5})->SetActive(false);
    // Active but with alpha 0: it must add no quad at all, not a transparent one.
    Tinted(Box(panel, "Invisible", {0, 0, 5, 5}), {1, 1, 1, 0});
    // A faded scroll view whose viewport clips its content.
    GameObject* view = Box(c, "Scroll View", {250, 50, 100, 50}, false);
    view->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* viewport = view->AddChild("Viewport");
    viewport->AddComponent<RectTransform>()->Stretch();
    view->AddComponent<ScrollRect>()->viewport = viewport->GetComponent<RectTransform>();
    // Covers x 330..370 while the viewport ends at 350. The quad keeps its full size and carries
    // the clip rectangle, rather than being cut down.
    Tinted(Box(viewport, "Partly", {80, 0, 40, 50}), {0, 1, 0, 1});
    // Starts at x 400, wholly past the clip's right edge at 350, so it is left out of the list.
    Box(viewport, "Outside", {150, 0, 40, 50});

    GameObject* low = s.CreateRoot("LowCanvas");
    low->AddComponent<Canvas>()->sortingOrder = 1;
    low->AddComponent<RawImage>()->color = {0, 0, 0, 1};  // the whole screen
    s.CreateRoot("Off")->AddComponent<Canvas>();
    s.Find("Off")->SetActive(false);
    Box(s.Find("Off"), "NotDrawn", {0, 0, 10, 10});
  });
  const std::vector<DrawQuad> q = Draw();
  // LowCanvas, Panel, Child and Partly. The scroll view and its viewport have no graphic of their
  // own.
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].dest, (RectF{0, 0, 400, 300}));
  EXPECT_EQ(q[0].tint, (Rgba{0, 0, 0, 1}));
  EXPECT_EQ(q[1].dest, (RectF{0, 0, 200, 100}));
  EXPECT_EQ(q[1].tint, (Rgba{1, 0, 0, 1}));
  EXPECT_FALSE(q[1].clip.has_value());
  EXPECT_EQ(q[2].dest, (RectF{10, 10, 20, 20}));
  EXPECT_EQ(q[3].dest, (RectF{330, 50, 40, 50}));
  // The group's alpha multiplies the image's own: 1 x 0.5.
  EXPECT_EQ(q[3].tint, (Rgba{0, 1, 0, 0.5f}));
  ASSERT_TRUE(q[3].clip.has_value());
  EXPECT_EQ(*q[3].clip, (RectF{250, 50, 100, 50}));
  for (const DrawQuad& d : q) EXPECT_EQ(d.texture, nullptr);
}

TEST_F(UiRenderTest, ImagesFitTheirSpriteAspectByThePivot) {
  Image* image = nullptr;
  Build([&](Scene&, GameObject* c) {
    image = Box(c, "Thumb", {100, 100, 100, 100})->GetComponent<Image>();
    image->sprite = Sprite::Create(Texture::Create(100, 50));
  });
  EXPECT_EQ(Draw()[0].dest, (RectF{100, 100, 100, 100}));
  image->preserveAspect = true;
  EXPECT_EQ(Draw()[0].dest, (RectF{100, 100, 100, 50}));  // the Box's pivot is bottom-left
  // Moving the pivot to the centre would shift the box, so the position moves to 150,150 to keep
  // it at 100..200. The 2:1 sprite leaves 50 units of height spare, and a pivot of 0.5 puts 25 of
  // them below: y 125.
  image->gameObject()->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  image->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {150, 150};
  EXPECT_EQ(Draw()[0].dest, (RectF{100, 125, 100, 50}));
  EXPECT_EQ(Draw()[0].texture, image->sprite->texture);
}

// Renders each string as a texture of (characters x pixel size / 2) x pixel size.
class FakeRasterizer : public TextRasterizer {
 public:
  // The width comes from the byte count, which equals the character count only for ASCII strings
  // like those used here.
  std::shared_ptr<Texture> Render(std::string_view utf8, const TextStyle& style) override {
    ++renders;
    last = style;
    return Texture::Create(static_cast<int>(utf8.size()) * style.pixelSize / 2, style.pixelSize);
  }
  int renders = 0;
  // Changes only when something is rendered; a draw that reuses a texture leaves the earlier style
  // here.
  TextStyle last;
};

TEST_F(UiRenderTest, WrappedTextLinesFollowTheHorizontalAlignment) {
  FakeRasterizer fake;
  engine.services().text = &fake;
  Text* text = nullptr;
  Build([&](Scene&, GameObject* c) {
    c->AddComponent<CanvasScaler>()->referenceResolution = {800, 600};
    text = Box(c, "Label", {100, 100, 400, 200}, false)->AddComponent<Text>("Deseja salvar?");
  });
  const struct {
    UiAlignment alignment;
    // Depends on the horizontal part alone: 0 left, 0.5 centre, 1 right. The two centred cases are
    // kept apart because the render count below relies on each case differing from the one before.
    float lineAlign;
  } cases[] = {{UiAlignment::kMiddleCenter, 0.5f},
               {UiAlignment::kUpperLeft, 0.0f},
               {UiAlignment::kLowerRight, 1.0f},
               {UiAlignment::kUpperCenter, 0.5f}};
  for (const auto& c : cases) {
    text->alignment = c.alignment;
    Draw();
    EXPECT_EQ(fake.last.lineAlign, c.lineAlign) << static_cast<int>(c.alignment);
  }
  // Each case changes the line alignment, which renders again; the same alignment does not.
  EXPECT_EQ(fake.renders, 4);
  Draw();
  EXPECT_EQ(fake.renders, 4);
  // The engine belongs to the fixture and outlives this local rasterizer, so the pointer is
  // cleared before the body ends.
  engine.services().text = nullptr;
}

TEST_F(UiRenderTest, TextRasterizesAtTheCanvasScaleAndKeepsItsTexture) {
  FakeRasterizer fake;
  engine.services().text = &fake;
  Text* text = nullptr;
  Build([&](Scene&, GameObject* c) {
    c->AddComponent<CanvasScaler>()->referenceResolution = {800, 600};  // scale 0.5
    GameObject* o = Box(c, "Label", {100, 100, 400, 200}, false);       // pixels 50,50 200x100
    text = o->AddComponent<Text>("Voltar?");
    text->fontSize = 40;
    text->alignment = UiAlignment::kMiddleCenter;
    text->color = {1, 1, 0, 1};
  });
  std::vector<DrawQuad> q = Draw();
  ASSERT_EQ(q.size(), 1u);
  // Font size and wrap width are both in pixels: 40 x 0.5 and 400 x 0.5.
  EXPECT_EQ(fake.last.pixelSize, 20);
  EXPECT_EQ(fake.last.wrapWidth, 200);
  // 7 characters at 20 px: 70 x 20, centred in 50..250 x 50..150.
  EXPECT_EQ(q[0].dest, (RectF{115, 90, 70, 20}));
  EXPECT_EQ(q[0].tint, (Rgba{1, 1, 0, 1}));
  Draw();
  EXPECT_EQ(fake.renders, 1);  // unchanged: the texture is reused
  // Alignment and text change together before one draw, which costs a single render. "Sim" is 30 x
  // 20, set against the top right corner at 250,150: 220,130.
  text->alignment = UiAlignment::kUpperRight;
  text->text = "Sim";
  q = Draw();
  EXPECT_EQ(fake.renders, 2);
  EXPECT_EQ(q[0].dest, (RectF{220, 130, 30, 20}));
  text->gameObject()->SetLocalScale({2, 2, 1});  // scaled: drawn larger, not re-rendered
  q = Draw();
  EXPECT_EQ(fake.renders, 2);
  EXPECT_EQ(q[0].dest.w, 60);

  // Without a rasterizer the label gives no quad, even though it was drawn before, and two draws
  // may log one line at most, so a missing service does not fill the log every frame.
  engine.services().text = nullptr;
  LogCapture log;
  EXPECT_TRUE(Draw().empty());
  EXPECT_TRUE(Draw().empty());
  EXPECT_LE(log.lines().size(), 1u);
}

}  // namespace
}  // namespace vel
