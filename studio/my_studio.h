// My Studio: the gallery tab that lists the saved pictures, one row per month and year.
//
// The list is built once, when the component is created (Awake), whichever tab the gallery
// shows; it is never updated in place: a delete reloads the gallery scene, and a save returns
// to a freshly loaded one. Rows stand in the reverse order of their smallest picture numbers,
// each row's thumbnails highest number first; the row title is " " + month name (pt-br) + " de "
// + year, upper-cased (" MARÇO DE 2021").
//
// What the scene must provide (all fields below are set by the scene builder, never created
// here; MyStudio sits on the gallery's controller object, which receives the dialog's
// callbacks "OnPressYesDelete" / "OnPressNoDelete"):
//   myStudioContent    RectTransform of the scrolling content; holds nothing but the rows.
//                      Rows are stacked by anchoredPosition (215 units apart) and the content
//                      grows by 215 per row after the first, plus 60; no layout group on it.
//   noImagesWarning    the empty-state warning, active in the scene data.
//   separatorTemplate  the month row template (inactive, outside the content): a Text
//                      somewhere among its descendants (the first one found is the title) and
//                      the path "Scroll View/Viewport/Content" from its root, whose
//                      RectTransform is the strip that receives the thumbnails (it grows by
//                      120 per thumbnail plus 20).
//   savedImageTemplate the thumbnail template (inactive): root -> child 0 -> child 0 carries
//                      an Image (the picture); that object's child "lineArt" carries an Image
//                      (the line art, drawn over) and a Button (opens the picture); the root's
//                      child "DeleteBtn" carries a Button (asks to delete). The strip's
//                      RectTransform is grown by 120 per thumbnail.
//   alert              the scene's dialog (the AlertModal), through the Dialog interface.
//   loading            the loading indicator, shown before a scene load.
//   onPressAudio       the tap sound played when a thumbnail is opened (may be null).
// The pictures come from the app context's picture store; without one the list stays
// empty (logged) and the warning keeps its scene state.
//
// Thumbnails at scale: building the list reads no picture and makes only the month rows,
// each strip at its full width (120 units per picture and 20, as LoadImage would grow it).
// A row's thumbnail objects (with their buttons) are made in order, as far as the part of the
// strip within one screen of the visible part, when the row comes within a row of it, before
// it is drawn. A thumbnail's images stay empty and undrawn (the card alone shows) until it comes
// near the screen: each frame in which the list is shown, the thumbnails within one screen ahead of
// the visible part (a row above and below, a screen's width to either side in a row) get their
// pictures from ThumbnailCache (a small file per picture in the thumbnails folder, made from the
// picture when missing or stale) and their line art from LineArtThumbnails, nearest first, within a
// time budget per frame (at least one). The loads start on the second frame in which the list is
// shown: the first draws the cards alone, at the same cost for one picture as for a
// thousand. Thumbnails more than three screens away give their images back, and only the rows
// within a row of the visible part are switched on, so neither memory nor the frame's UI work
// grows with the number of pictures. The picture itself is read and decoded only when it is opened.
// A picture that cannot be decoded keeps its card, empty, with its delete button working; opening
// it does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/local_time.h"
#include "session/app_context.h"
#include "studio/line_art_thumbnails.h"

namespace vel {

class AudioSource;
class Dialog;
class Image;
class RectTransform;

// One month group: the pictures whose files share `date`'s month and year.
struct ImageDates {
  LocalDateTime date;  // the file that formed the group; only month and year are used
  std::vector<int32_t> allImagesID;
};

// Its builder gives it the app context (opening a saved picture, the gallery's reload).
class MyStudio : public ComponentOf<MyStudio>, public ContextLink {
 public:
  static constexpr const char* kGallerySceneName = "ChooseImage";
  static constexpr const char* kDeleteTitle = "Apagar imagem";
  static constexpr const char* kDeleteText = "Tem certeza que quer apagar este desenho?";
  static constexpr float kRowStep = 215;
  static constexpr float kThumbnailWidth = 120;
  static constexpr float kStripExtraWidth = 20;
  static constexpr float kContentExtraHeight = 60;
  // Thumbnail loading per frame: loads go on while the frame's loading took less than this.
  static constexpr double kLoadBudgetSeconds = 0.004;

  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;
  // The set-up: forms the groups and builds the month rows.
  void Awake() override;
  // While the list is shown: thumbnails near the screen get their images, far ones drop them.
  void Update() override;

  void OrganizeImagesByDate();
  void InstantiateSeparators();
  void LoadImage(int id, RectTransform* holder);
  void OnPressDeleteImage(int id);
  void OnPressYesDelete();
  void OnPressNoDelete();
  void OnPressEditImage(const std::string& originalName,
                        std::shared_ptr<const std::vector<uint8_t>> mySpriteBytes, int id);

  // " MARÇO DE 2021" for March 2021.
  static std::string RowTitle(const LocalDateTime& date);

  // Reads picture `id` and reopens it (OnPressEditImage) when it is readable; the open
  // button's action.
  void OpenPicture(int id);
  // Gives thumbnail `id` its images now (wherever it is); false when there is no such
  // thumbnail or its picture cannot be read.
  bool ShowThumbnail(int id);
  // How many thumbnails hold their images now.
  size_t ShownThumbnailCount() const;
  // How many pictures are listed, and how many of their thumbnails have been made so far.
  size_t ThumbnailCount() const { return thumbnails_.size(); }
  size_t CardCount() const;

  // Scene data.
  RectTransform* myStudioContent = nullptr;
  GameObject* noImagesWarning = nullptr;
  GameObject* savedImageTemplate = nullptr;
  GameObject* separatorTemplate = nullptr;
  Dialog* alert = nullptr;
  GameObject* loading = nullptr;
  AudioSource* onPressAudio = nullptr;

  std::vector<ImageDates> allFilesDates;
  int32_t currentDeletingImageId = 0;

 private:
  struct Thumbnail {
    int32_t id = 0;
    std::string lineArtName;
    Image* picture = nullptr;
    Image* lineArt = nullptr;
    float pictureAlpha = 1, lineArtAlpha = 1;  // the template's, for when they are drawn
    GameObject* object = nullptr;
    enum class State { kEmpty, kShown, kFailed } state = State::kEmpty;
    static Thumbnail Of(int32_t id) {
      Thumbnail t;
      t.id = id;
      return t;
    }
  };
  struct Row {
    GameObject* object = nullptr;  // the month row, a child of myStudioContent
    RectTransform* strip = nullptr;
    size_t first = 0;  // its thumbnails in thumbnails_
    size_t count = 0;
    size_t made = 0;  // its first `made` thumbnails have their objects
  };
  // Makes the row's thumbnail objects, in order, up to its first `upTo` (at most all).
  void MakeCards(Row& row, size_t upTo);
  // Instantiates the thumbnail template for `slot` as the last child of `holder`, with its
  // buttons; its images stay empty.
  void MakeCard(Thumbnail& slot, RectTransform* holder);
  // Whether the thumbnail's picture and line art are drawn (their alpha, 0 while empty; the
  // line art's button takes presses either way).
  void SetImagesDrawn(Thumbnail& t, bool drawn);
  bool Show(Thumbnail& t);
  void Hide(Thumbnail& t);
  void UpdateThumbnails();

  std::vector<Thumbnail> thumbnails_;
  std::vector<Row> rows_;
  LineArtThumbnails lineArts_;
  bool loadsStarted_ = false;  // a frame of the shown list has passed
};

}  // namespace vel
