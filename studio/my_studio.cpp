#include "studio/my_studio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/services/culture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/dialog.h"
#include "state/gamevars.h"
#include "studio/saved_pictures.h"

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
}

void MyStudio::Awake() {
  if (!SavedPictures::HasInstance()) {
    Log::Error("MyStudio: no saved-pictures store installed; the list stays empty");
    return;
  }
  if (!SavedPictures::Instance().HasCounter()) return;
  if (noImagesWarning) noImagesWarning->SetActive(false);
  OrganizeImagesByDate();
  InstantiateSeparators();
}

void MyStudio::OrganizeImagesByDate() {
  if (!SavedPictures::HasInstance()) return;
  for (const SavedPictureEntry& entry : SavedPictures::Instance().Enumerate()) {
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
  Engine& engine = Engine::Current();
  GameObject* content = myStudioContent->gameObject();
  std::reverse(allFilesDates.begin(), allFilesDates.end());
  for (size_t i = 0; i < allFilesDates.size(); ++i) {
    ImageDates& group = allFilesDates[i];
    GameObject* row = engine.Instantiate(*separatorTemplate, content);
    row->SetActive(true);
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
    for (int32_t id : group.allImagesID) LoadImage(id, strip);
    strip->sizeDelta.x += kStripExtraWidth;
  }
  myStudioContent->sizeDelta.y += kContentExtraHeight;
}

void MyStudio::LoadImage(int id, RectTransform* holder) {
  if (!holder || !savedImageTemplate || !SavedPictures::HasInstance()) return;
  // A missing or unreadable file shows no thumbnail (the store has logged why).
  std::optional<LoadedPicture> picture = SavedPictures::Instance().Load(id);
  if (!picture) return;

  GameObject* thumbnail = Engine::Current().Instantiate(*savedImageTemplate, holder->gameObject());
  thumbnail->SetActive(true);

  auto texture = Texture::Create(picture->image.width, picture->image.height);
  texture->SetPixels32(picture->image.pixels);
  texture->Apply();
  GameObject* frame = thumbnail->GetChild(0);
  GameObject* pictureObject = frame ? frame->GetChild(0) : nullptr;
  if (Image* image = pictureObject ? pictureObject->GetComponent<Image>() : nullptr)
    image->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100.0f, SavedPictures::FileName(id));
  else
    Log::Error("MyStudio: the thumbnail template has no picture image");

  GameObject* lineArt = pictureObject ? pictureObject->Find("lineArt") : nullptr;
  if (lineArt) {
    if (Button* open = lineArt->GetComponent<Button>()) {
      const std::string name = picture->lineArtName;
      std::shared_ptr<const std::vector<uint8_t>> bytes = picture->png;
      open->onClick.AddListener([this, name, bytes, id] { OnPressEditImage(name, bytes, id); });
    }
    if (Image* lineArtImage = lineArt->GetComponent<Image>())
      lineArtImage->sprite = SpriteLibrary::Instance().Load(picture->lineArtName + "lineArt");
  } else {
    Log::Error("MyStudio: the thumbnail template has no 'lineArt' child");
  }

  GameObject* deleteObject = thumbnail->Find("DeleteBtn");
  if (Button* del = deleteObject ? deleteObject->GetComponent<Button>() : nullptr)
    del->onClick.AddListener([this, id] { OnPressDeleteImage(id); });
  else
    Log::Error("MyStudio: the thumbnail template has no 'DeleteBtn' button");

  holder->sizeDelta.x += kThumbnailWidth;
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
  if (SavedPictures::HasInstance()) SavedPictures::Instance().Delete(currentDeletingImageId);
  if (loading) loading->SetActive(true);
  Gamevars::isReloadingGallery = true;
  Engine::Current().LoadScene(kGallerySceneName);
}

void MyStudio::OnPressNoDelete() {}

void MyStudio::OnPressEditImage(const std::string& originalName,
                                std::shared_ptr<const std::vector<uint8_t>> mySpriteBytes, int id) {
  if (onPressAudio) onPressAudio->Play();
  Gamevars::bitesImageLoaded = std::move(mySpriteBytes);
  Gamevars::isLoadingImage = true;
  Gamevars::currentImageLoaded = id;
  Gamevars::currentSelectedImage = originalName;
  if (loading) loading->SetActive(true);
  Engine::Current().LoadScene(kPaintSceneName);
}

}  // namespace vel
