#include "studio/my_studio.h"

#include <algorithm>
#include <chrono>

#include "dialogs/dialog.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/services/culture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_geometry.h"
#include "store/saved_pictures.h"
#include "store/thumbnail_cache.h"

namespace vel {

const MethodTable& MyStudio::Methods() const {
  static const MethodTable table{
      VEL_METHOD(MyStudio, OrganizeImagesByDate), VEL_METHOD(MyStudio, InstantiateSeparators),
      VEL_METHOD(MyStudio, OnPressDeleteImage), VEL_METHOD(MyStudio, OnPressYesDelete),
      VEL_METHOD(MyStudio, OnPressNoDelete)};
  return table;
}

void MyStudio::RemapReferences(const CloneMap& map) {
  map.Remap(myStudioContent);
  map.Remap(noImagesWarning);
  map.Remap(savedImageTemplate);
  map.Remap(separatorTemplate);
  map.Remap(loading);
  map.Remap(onPressAudio);
  map.Remap(alert);
  for (Thumbnail& t : thumbnails_) {
    map.Remap(t.picture);
    map.Remap(t.lineArt);
    map.Remap(t.object);
  }
  for (Row& r : rows_) {
    map.Remap(r.object);
    map.Remap(r.strip);
  }
}

void MyStudio::Awake() {
  if (!ctx().services.pictures) {
    Log::Error("MyStudio: no saved-pictures store installed; the list stays empty");
    return;
  }
  SavedPictures& store = *ctx().services.pictures;
  // No counter: no picture was ever recorded, but one may have been written (a stop between the
  // first picture's file and the store's first write). Listed again here, it is shown.
  if (!store.HasCounter()) store.AdoptOrphans();
  if (!store.HasCounter()) return;
  if (noImagesWarning) noImagesWarning->SetActive(false);
  OrganizeImagesByDate();
  InstantiateSeparators();
}

void MyStudio::OrganizeImagesByDate() {
  if (!ctx().services.pictures) return;
  for (const SavedPictureEntry& entry : ctx().services.pictures->Enumerate()) {
    bool matched = false;
    for (ImageDates& group : allFilesDates) {
      if (group.date.month == entry.modified.month && group.date.year == entry.modified.year) {
        group.allImagesID.push_back(entry.number);
        matched = true;
      }
    }
    if (!matched) allFilesDates.push_back({entry.modified, {entry.number}});
  }
}

std::string MyStudio::RowTitle(const LocalDateTime& date) {
  return ToUpperPtBr(" " + MonthNamePtBr(date.month) + " de " + std::to_string(date.year));
}

void MyStudio::InstantiateSeparators() {
  if (!myStudioContent || !separatorTemplate) {
    Log::Error("MyStudio: the content or the month row template is missing");
    return;
  }
  Engine& eng = engine();
  GameObject* content = myStudioContent->gameObject();
  std::reverse(allFilesDates.begin(), allFilesDates.end());
  for (size_t i = 0; i < allFilesDates.size(); ++i) {
    ImageDates& group = allFilesDates[i];
    // Switched on only when it comes within a row of the visible part (UpdateThumbnails),
    // before the frame is drawn; until then none of its parts takes part in a frame.
    GameObject* row = eng.Instantiate(*separatorTemplate, content);
    row->SetActive(false);
    if (Text* title = row->GetComponentInChildren<Text>()) title->text = RowTitle(group.date);
    if (i > 0) {
      RectTransform* rowRect = row->GetComponent<RectTransform>();
      GameObject* previous = content->GetChild(i - 1);
      RectTransform* previousRect = previous ? previous->GetComponent<RectTransform>() : nullptr;
      if (rowRect && previousRect)
        rowRect->anchoredPosition = previousRect->anchoredPosition + Vec2{0, -kRowStep};
      myStudioContent->sizeDelta.y += kRowStep;
    }
    std::reverse(group.allImagesID.begin(), group.allImagesID.end());
    GameObject* stripObject = row->Find("Scroll View/Viewport/Content");
    RectTransform* strip = stripObject ? stripObject->GetComponent<RectTransform>() : nullptr;
    if (!strip) {
      Log::Error("MyStudio: the month row has no 'Scroll View/Viewport/Content' strip");
      continue;
    }
    // The strip takes its full width now, as if every thumbnail were made (LoadImage's
    // growth); the thumbnails themselves are made, in order, as they come near the screen
    // (MakeCards).
    const size_t first = thumbnails_.size();
    for (int32_t id : group.allImagesID) thumbnails_.push_back(Thumbnail::Of(id));
    rows_.push_back({row, strip, first, group.allImagesID.size(), 0});
    strip->sizeDelta.x += kThumbnailWidth * static_cast<float>(group.allImagesID.size());
    strip->sizeDelta.x += kStripExtraWidth;
  }
  myStudioContent->sizeDelta.y += kContentExtraHeight;
}

void MyStudio::MakeCards(Row& row, size_t upTo) {
  upTo = std::min(upTo, row.count);
  if (row.made >= upTo) return;
  for (; row.made < upTo; ++row.made) {
    const size_t i = row.first + row.made;
    if (i < thumbnails_.size()) MakeCard(thumbnails_[i], row.strip);
  }
  // Placed at once, so that the new cards' positions hold for the rest of this frame.
  if (LayoutGroup* layout = row.strip->gameObject()->GetComponent<LayoutGroup>()) layout->Apply();
}

void MyStudio::LoadImage(int id, RectTransform* holder) {
  if (!holder || !savedImageTemplate || !ctx().services.pictures) return;
  auto found = std::find_if(thumbnails_.begin(), thumbnails_.end(),
                            [&](const Thumbnail& t) { return t.id == id && !t.object; });
  if (found == thumbnails_.end()) {
    thumbnails_.push_back(Thumbnail::Of(id));
    found = thumbnails_.end() - 1;
  }
  MakeCard(*found, holder);
  holder->sizeDelta.x += kThumbnailWidth;
}

void MyStudio::MakeCard(Thumbnail& slot, RectTransform* holder) {
  if (!holder || !savedImageTemplate || !ctx().services.pictures) return;
  const int id = slot.id;
  slot.lineArtName = ctx().services.pictures->LineArtName(id);

  GameObject* thumbnail = engine().Instantiate(*savedImageTemplate, holder->gameObject());
  thumbnail->SetActive(true);
  slot.object = thumbnail;

  // The images are filled in when the thumbnail comes near the screen (Update).
  GameObject* frame = thumbnail->GetChild(0);
  GameObject* pictureObject = frame ? frame->GetChild(0) : nullptr;
  slot.picture = pictureObject ? pictureObject->GetComponent<Image>() : nullptr;
  if (!slot.picture) Log::Error("MyStudio: the thumbnail template has no picture image");

  GameObject* lineArt = pictureObject ? pictureObject->Find("lineArt") : nullptr;
  if (lineArt) {
    // The picture is read when it is opened, not now: the list holds no picture's bytes.
    if (Button* open = lineArt->GetComponent<Button>())
      open->onClick.AddListener([this, id] { OpenPicture(id); });
    slot.lineArt = lineArt->GetComponent<Image>();
  } else {
    Log::Error("MyStudio: the thumbnail template has no 'lineArt' child");
  }

  GameObject* deleteObject = thumbnail->Find("DeleteBtn");
  if (Button* del = deleteObject ? deleteObject->GetComponent<Button>() : nullptr)
    del->onClick.AddListener([this, id] { OnPressDeleteImage(id); });
  else
    Log::Error("MyStudio: the thumbnail template has no 'DeleteBtn' button");

  // Empty images are not drawn at all (the card behind them shows) until the pictures come.
  if (slot.picture) slot.pictureAlpha = slot.picture->color.a;
  if (slot.lineArt) slot.lineArtAlpha = slot.lineArt->color.a;
  SetImagesDrawn(slot, false);
}

void MyStudio::SetImagesDrawn(Thumbnail& t, bool drawn) {
  if (t.picture) t.picture->color.a = drawn ? t.pictureAlpha : 0;
  if (t.lineArt) t.lineArt->color.a = drawn ? t.lineArtAlpha : 0;
}

bool MyStudio::Show(Thumbnail& t) {
  if (t.state == Thumbnail::State::kShown) return true;
  if (t.state == Thumbnail::State::kFailed || !ctx().services.pictures) return false;
  std::optional<DecodedImage> image = ctx().services.pictures->thumbnails().Get(t.id);
  auto texture = image ? Texture::Create(image->width, image->height) : nullptr;
  if (!texture || !texture->SetPixels32(image->pixels)) {
    // The picture cannot be read: an empty card that cannot be opened, still deletable.
    t.state = Thumbnail::State::kFailed;
    if (t.lineArt) {
      t.lineArt->sprite = nullptr;
      t.lineArt->color.a = 0;
      if (Button* open = t.lineArt->GetComponent<Button>()) open->SetInteractable(false);
    }
    return false;
  }
  texture->Apply();
  if (t.picture)
    t.picture->sprite =
        Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, SavedPictures::FileName(t.id));
  if (t.lineArt) t.lineArt->sprite = lineArts_.Get(SpritesOf(engine()), t.lineArtName);
  SetImagesDrawn(t, true);
  t.state = Thumbnail::State::kShown;
  return true;
}

void MyStudio::Hide(Thumbnail& t) {
  if (t.state != Thumbnail::State::kShown) return;
  if (t.picture) t.picture->sprite = nullptr;
  if (t.lineArt) t.lineArt->sprite = nullptr;
  SetImagesDrawn(t, false);
  t.state = Thumbnail::State::kEmpty;
}

bool MyStudio::ShowThumbnail(int id) {
  for (Row& row : rows_) {
    for (size_t i = row.first; i < row.first + row.count && i < thumbnails_.size(); ++i) {
      if (thumbnails_[i].id != id) continue;
      MakeCards(row, i - row.first + 1);
      return Show(thumbnails_[i]);
    }
  }
  return false;
}

size_t MyStudio::CardCount() const {
  size_t n = 0;
  for (const Thumbnail& t : thumbnails_) n += t.object ? 1 : 0;
  return n;
}

size_t MyStudio::ShownThumbnailCount() const {
  size_t n = 0;
  for (const Thumbnail& t : thumbnails_) n += t.state == Thumbnail::State::kShown ? 1 : 0;
  return n;
}

void MyStudio::Update() {
  if (thumbnails_.empty() || !myStudioContent || !myStudioContent->gameObject() ||
      !myStudioContent->gameObject()->activeInHierarchy())
    return;
  UpdateThumbnails();
}

void MyStudio::UpdateThumbnails() {
  GameObject* viewObject = myStudioContent->gameObject()->parent();
  if (!viewObject) return;
  const UiGeometry view = GeometryOf(*viewObject);
  const RectF visible = view.ScreenRect();
  if (visible.w <= 0 || visible.h <= 0) return;
  const float aheadY = kRowStep * view.canvasScale;
  auto widen = [](RectF r, float dx, float dy) {
    return RectF{r.x - dx, r.y - dy, r.w + 2 * dx, r.h + 2 * dy};
  };
  auto meets = [](const RectF& a, const RectF& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };

  struct Wanted {
    Thumbnail* thumbnail;
    float distance;
  };
  std::vector<Wanted> wanted;
  for (Row& row : rows_) {
    GameObject* stripObject = row.strip ? row.strip->gameObject() : nullptr;
    GameObject* rowView = stripObject ? stripObject->parent() : nullptr;
    if (!rowView) continue;
    const RectF rowRect = GeometryOf(*rowView).ScreenRect();
    // Near: within one screen of what is visible; kept: within three.
    const float aheadX = rowRect.w;
    const RectF seen = IntersectRects(rowRect, visible);
    const RectF nearRect =
        IntersectRects(widen(rowRect, aheadX, 0), widen(visible, aheadX, aheadY));
    const RectF keptRect =
        IntersectRects(widen(rowRect, 3 * aheadX, 0), widen(visible, 3 * aheadX, 3 * aheadY));
    const bool rowKept = rowRect.y < keptRect.yMax() && keptRect.y < rowRect.yMax();
    const bool rowNear = rowRect.y < nearRect.yMax() && nearRect.y < rowRect.yMax();
    // Only the rows within a row of the visible part are switched on (before this frame is
    // drawn), so that the frame's UI passes (layout, drawing, the pointer) never visit the
    // others: their cost stays that of the rows near the screen, however many there are.
    if (row.object && row.object->activeSelf() != rowNear) row.object->SetActive(rowNear);
    if (!rowKept) {
      for (size_t i = row.first; i < row.first + row.count && i < thumbnails_.size(); ++i)
        Hide(thumbnails_[i]);
      continue;
    }
    const UiGeometry strip = GeometryOf(*stripObject);
    if (rowNear) {
      // The cards up to the last one that starts before the near part's right edge.
      const LayoutGroup* layout = stripObject->GetComponent<LayoutGroup>();
      const float padLeft = layout ? layout->padding.left : 0;
      const float pitch = kThumbnailWidth * strip.canvasScale;
      const RectF stripRect = strip.ScreenRect();
      const float reach = nearRect.xMax() - stripRect.x - padLeft * strip.canvasScale;
      if (reach > 0 && pitch > 0) MakeCards(row, static_cast<size_t>(reach / pitch) + 1);
    }
    for (size_t i = row.first; i < row.first + row.made && i < thumbnails_.size(); ++i) {
      Thumbnail& t = thumbnails_[i];
      if (!t.object) continue;
      const RectF r = ChildGeometry(strip, *t.object).ScreenRect();
      if (!meets(r, keptRect)) {
        Hide(t);
      } else if (t.state == Thumbnail::State::kEmpty && meets(r, nearRect)) {
        const float cx = r.x + r.w / 2 - (seen.x + seen.w / 2);
        const float cy = r.y + r.h / 2 - (visible.y + visible.h / 2);
        wanted.push_back({&t, cx * cx + cy * cy});
      }
    }
  }
  // The frame in which the list first shows draws its cards without pictures, so that it
  // costs the same whatever the number of pictures; the loads start on the next one.
  const bool firstFrame = !loadsStarted_;
  loadsStarted_ = true;
  if (wanted.empty()) return;
  engine().RequestFrame();  // pictures still to load near the screen
  if (firstFrame) return;
  std::sort(wanted.begin(), wanted.end(),
            [](const Wanted& a, const Wanted& b) { return a.distance < b.distance; });
  const auto start = std::chrono::steady_clock::now();
  for (const Wanted& w : wanted) {
    Show(*w.thumbnail);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() >= kLoadBudgetSeconds) break;
  }
}

void MyStudio::OnPressDeleteImage(int id) {
  currentDeletingImageId = id;
  if (!alert) {
    Log::Error("MyStudio: no dialog to ask whether to delete");
    return;
  }
  alert->ShowBannner(kDeleteTitle, kDeleteText, VEL_NAME(MyStudio, OnPressYesDelete),
                     VEL_NAME(MyStudio, OnPressNoDelete), gameObject(), "");
}

void MyStudio::OnPressYesDelete() {
  if (ctx().services.pictures) ctx().services.pictures->Delete(currentDeletingImageId);
  if (loading) loading->SetActive(true);
  ctx().settings.isReloadingGallery = true;
  engine().LoadScene(kGallerySceneName);
}

void MyStudio::OnPressNoDelete() {}

void MyStudio::OpenPicture(int id) {
  if (!ctx().services.pictures) return;
  // Read now, so a picture changed or damaged since the list was built is seen as it is.
  std::optional<LoadedPicture> picture = ctx().services.pictures->Load(id);
  if (!picture) {
    Log::Warning("MyStudio: picture " + std::to_string(id) + " cannot be opened");
    return;
  }
  OnPressEditImage(picture->lineArtName, picture->png, id);
}

void MyStudio::OnPressEditImage(const std::string& originalName,
                                std::shared_ptr<const std::vector<uint8_t>> mySpriteBytes, int id) {
  if (onPressAudio) onPressAudio->Play();
  if (loading) loading->SetActive(true);
  OpenPaintScreen(ctx(), PaintRequest::SavedPicture(originalName, id, std::move(mySpriteBytes)));
}

}  // namespace vel
