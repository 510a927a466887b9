// The session's settings: what the app keeps for the present run and across scene changes, as
// one plain value held by the app context (AppContext::settings).
//
// A cold start begins from the defaults below; nothing here is stored (the preference store and
// the picture files carry what lasts). Scene loads leave it untouched. Components reach it
// through the context their scene builder gave them; tests build a fresh one for a new process.
//
// What the painting screen is to open is not here: it is the PaintRequest that the scene load
// carries (session/paint_request.h). The saved-picture counter lives in the picture store.
#pragma once

#include "session/app_types.h"

namespace vel {

struct Settings {
  // The tool level in force for the painting screen.
  interfaceType currentInterfaceType = interfaceType::complex;
  // An age is known in this process (stored earlier or chosen now).
  bool hasSettedAge = false;
  // Sound switch; not stored, on at every start.
  bool hasVolume = true;
  // The main camera's aspect (width / height) was at least 0.7 at a gallery start. Only ever
  // set to true.
  bool is3_4 = false;
  // The more-apps tab has been shown in this process.
  bool hasSeenWebView = false;
  // One-shot request that the next gallery start open on My Studio.
  bool isReloadingGallery = false;
  // The grown-up was told (once a run) that another instance owns the data folder.
  bool toldFolderInUse = false;
  // The zoom tutorial was dismissed in this process.
  bool hasSeenZoomTutorial = false;
  // False when the app has no folder where anything lasts (the data folder and every fallback
  // unusable): nothing is written, every save fails, and the gallery tells the child once.
  bool picturesAreKept = true;
  // The gallery has told the child, in this process, that pictures cannot be kept.
  bool hasToldPicturesAreNotKept = false;
};

}  // namespace vel
