// My Studio in the whole app with many pictures: drags that start on a picture, thumbnails
// loaded only near the screen, and a picture opened by a tap.
#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/storage/png_codec.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "studio/my_studio.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

constexpr const char* kList = "Canvas/StudioMenu/Scroll View/Viewport/Content";

class MyStudioE2E : public ::testing::Test {
 protected:
  // `months` month rows of `perMonth` small pictures each, the gallery opened on My Studio.
  void Open(int months, int perMonth, int width = 540, int height = 960) {
    AppDriver::Options o;
    o.settings.hasSettedAge = true;
    o.scene = "UiTest";
    o.width = width;
    o.height = height;
    app = std::make_unique<AppDriver>(o);
    ASSERT_TRUE(app->ok());
    std::vector<Rgba32> px(64 * 80, Rgba32{230, 40, 40, 255});
    const std::vector<uint8_t> png = EncodePngRgba(px, 64, 80);
    for (int m = 0; m < months; ++m)
      for (int i = 0; i < perMonth; ++i) {
        std::optional<int32_t> n = app->context().services.pictures->SaveNew(png, "farm01cow");
        ASSERT_TRUE(n);
        std::tm tm{};
        tm.tm_year = 2020 + m / 12 - 1900;
        tm.tm_mon = m % 12;
        tm.tm_mday = 10;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        utimbuf times{t, t};
        const std::string path = app->dataDir() + "/" + SavedPictures::FileName(*n);
        ASSERT_EQ(utime(path.c_str(), &times), 0);
        // The store keeps the date it wrote: it is moved with the file.
        app->context().services.pictures->prefs().SetString(prefkeys::SavedDateKey(*n),
                                                            std::to_string(t));
      }
    app->settings().isReloadingGallery = true;  // opens on My Studio
    ASSERT_TRUE(app->LoadScene("ChooseImage"));
    app->Frames(3);
    studio = app->Get<MyStudio>("Gallery");
    ASSERT_NE(studio, nullptr);
    list = app->Get<RectTransform>(kList);
    ASSERT_NE(list, nullptr);
  }

  GameObject* Row(size_t i) { return list->gameObject()->GetChild(i); }
  GameObject* Card(size_t row, size_t i) {
    return Row(row)->Find("Scroll View/Viewport/Content")->GetChild(i);
  }
  // The template strip's own width.
  float Strip0Width() {
    return app
        ->Get<RectTransform>("Canvas/StudioMenu/Templates/MonthRow/Scroll View/Viewport/Content")
        ->sizeDelta.x;
  }
  // The centre of an element in the driver's screen coordinates (top-left origin).
  Vec2 PointOf(GameObject* o) {
    const RectF r = o->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, static_cast<float>(app->height()) - (r.y + r.h / 2)};
  }

  std::unique_ptr<AppDriver> app;
  MyStudio* studio = nullptr;
  RectTransform* list = nullptr;
};

TEST_F(MyStudioE2E, AVerticalDragStartingOnAPictureScrollsTheMonths) {
  Open(8, 4);
  ASSERT_EQ(list->gameObject()->childCount(), 8u);
  const float y0 = list->anchoredPosition.y;
  const Vec2 start = PointOf(Card(0, 1));
  app->Drag(start, start + Vec2(12, -300), 12);             // up the screen, a little sideways
  app->Frames(300);                                         // the glide comes to rest
  EXPECT_EQ(app->engine().scene()->name(), "ChooseImage");  // no picture opened
  EXPECT_GT(list->anchoredPosition.y, y0 + 200);
  // The row itself did not move sideways.
  EXPECT_EQ(Row(0)
                ->Find("Scroll View/Viewport/Content")
                ->GetComponent<RectTransform>()
                ->anchoredPosition.x,
            0);
  if (const char* shot = std::getenv("VELURIM_SHOT")) app->SaveScreenshot(shot);

  // A sideways drag on a picture still moves its row, not the list.
  const float y1 = list->anchoredPosition.y;
  // The first row whose second card is wholly within the list's view.
  const RectF view = list->gameObject()->parent()->GetComponent<RectTransform>()->ScreenRect();
  size_t row = 0;
  while (row + 1 < list->gameObject()->childCount()) {
    const RectF card = Card(row, 1)->GetComponent<RectTransform>()->ScreenRect();
    if (card.y >= view.y && card.yMax() <= view.yMax()) break;
    ++row;
  }
  GameObject* strip = Row(row)->Find("Scroll View/Viewport/Content");
  const Vec2 at = PointOf(Card(row, 1));
  app->Drag(at, at + Vec2(-200, 15), 12);
  app->Frames(30);
  EXPECT_LT(strip->GetComponent<RectTransform>()->anchoredPosition.x, -100);
  EXPECT_NEAR(list->anchoredPosition.y, y1, 0.5f);
}

TEST_F(MyStudioE2E, OnlyCardsNearTheScreenHoldTheirPicturesAndATapOpensOne) {
  Open(30, 10);
  ASSERT_EQ(studio->ThumbnailCount(), 300u);
  app->Frames(20);
  const size_t shown = studio->ShownThumbnailCount();
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 80u);
  // The first card on the screen shows its picture and its line art.
  GameObject* picture = Card(0, 0)->GetChild(0)->GetChild(0);
  EXPECT_NE(picture->GetComponent<Image>()->sprite, nullptr);
  EXPECT_NE(picture->Find("lineArt")->GetComponent<Image>()->sprite, nullptr);
  // The cards of a row far down the list are not even made yet, though its strip is as wide
  // as all its cards (120 units each) and its margin.
  GameObject* lastStrip = Row(29)->Find("Scroll View/Viewport/Content");
  EXPECT_EQ(lastStrip->childCount(), 0u);
  EXPECT_EQ(lastStrip->GetComponent<RectTransform>()->sizeDelta.x,
            Strip0Width() + 10 * MyStudio::kThumbnailWidth + MyStudio::kStripExtraWidth);
  EXPECT_LT(studio->CardCount(), 80u);

  // Flicked to the end: the last months get theirs, the first give theirs back.
  for (int i = 0; i < 12; ++i) {
    app->Drag({270, 800}, {270, 200}, 6);
    app->Frames(10);
  }
  app->Frames(60);
  // The last row has the cards up to a screen beyond its visible part; the first rows, far
  // behind, are switched off.
  EXPECT_GE(lastStrip->childCount(), 3u);
  EXPECT_LT(lastStrip->childCount(), 10u);
  EXPECT_NE(Card(29, 0)->GetChild(0)->GetChild(0)->GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(picture->GetComponent<Image>()->sprite, nullptr);
  EXPECT_FALSE(Row(0)->activeSelf());
  EXPECT_TRUE(Row(29)->activeInHierarchy());
  EXPECT_LT(studio->ShownThumbnailCount(), 80u);

  // Dragged sideways to its end, the row makes the rest of its cards, in order, and shows
  // its oldest picture (number 1 of the first month).
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = PointOf(Card(29, 0));
    app->Drag({450, at.y}, {90, at.y}, 6);
    app->Frames(20);
  }
  ASSERT_EQ(lastStrip->childCount(), 10u);
  EXPECT_NE(Card(29, 9)->GetChild(0)->GetChild(0)->GetComponent<Image>()->sprite, nullptr);

  // A tap opens the picture: read now, handed to the painting scene.
  app->Click(PointOf(Card(29, 9)));
  EXPECT_TRUE(app->context().paint.isLoadingImage());
  EXPECT_EQ(app->context().paint.currentImageLoaded, 1);
  ASSERT_TRUE(app->context().paint.bitesImageLoaded);
  EXPECT_EQ(*app->context().paint.bitesImageLoaded,
            *app->context().services.pictures->Load(1)->png);
}

// On a phone and on a 3:4 tablet the month rows and their strips' views span the screen
// less the same small margin, as the pack rows do.
TEST_F(MyStudioE2E, MonthRowsAreAsWideAsTheScreen) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{768, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Open(2, 3, w, h);
    app->Frames(2);
    const RectF row = Row(0)->GetComponent<RectTransform>()->ScreenRect();
    const RectF view = Row(0)->Find("Scroll View")->GetComponent<RectTransform>()->ScreenRect();
    const float margin = w - row.w;
    EXPECT_GT(margin, 0);
    EXPECT_LT(margin, 0.03f * w);
    EXPECT_NEAR(row.x, margin / 2, 1);
    EXPECT_NEAR(view.w, row.w, 1);
    app.reset();
  }
}

// On a phone taller than 9:16 (1080 x 2340, 9:19.5) the list of months fills the height
// between the heading and the tab bar, as at 9:16, rather than leaving empty screen under a
// clipped row; and a tablet keeps the same margins.
TEST_F(MyStudioE2E, TheListOfMonthsUsesTheHeightThereIs) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{768, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Open(6, 3, w, h);
    app->Frames(2);
    const RectF view = list->gameObject()->parent()->GetComponent<RectTransform>()->ScreenRect();
    const RectF area = app->Get<RectTransform>("Canvas/StudioMenu")->ScreenRect();
    const RectF bar = app->Get<RectTransform>("Canvas/TabBar")->ScreenRect();
    const float unit = bar.h / 84;  // screen pixels per canvas unit (the tab bar is 84 units)
    // Its bottom sits just above the tab bar (within 8 units), its top under the heading.
    EXPECT_GE(view.y, bar.yMax() - 0.5f);
    EXPECT_LE(view.y - bar.yMax(), 8 * unit) << "empty screen under the list";
    EXPECT_NEAR(area.yMax() - view.yMax(), 56 * unit, 1);
    if (const char* shot = std::getenv("VELURIM_SHOT"))
      app->SaveScreenshot(std::string(shot) + "-" + std::to_string(w) + "x" + std::to_string(h) +
                          ".png");
    app.reset();
  }
}

}  // namespace
}  // namespace vel
