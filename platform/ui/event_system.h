// EventSystem: routes the pointer to UI elements of one engine's scenes. The platform makes one
// for the engine and adds it (Engine::AddSystem); the App lends it to the engine's components
// (PlatformServices::events). It works in the engine's EarlyUpdate, before components update.
//
// Each frame it runs the layout pass, finds the topmost raycast-target graphic under the
// pointer (vel::Input's pointer: the mouse or the first touch) among the active canvases,
// respecting scroll-view clipping (it reads the pointer unblocked, see Input: a modal
// overlay's own buttons work while it blocks the rest of the scene), and from that object upwards
// the nearest handler for each event (pointer_events.h):
//   enter / exit   to every object that the pointer comes over or leaves, the hit object and
//                  its ancestors (exits first, deepest first)
//   down           at the press, to the nearest down handler (the press target; without one,
//                  the nearest click handler takes the press silently)
//   drag           begins when the pointer has moved past the tap slop from the press point
//                  (Input::tapSlop, about 3 mm on a touch screen; at once for handlers that use
//                  no threshold) and goes to the nearest
//                  drag handler above the pressed element; if that is not the press target,
//                  the press target gets its up at once and no click
//   up, click      at the release: up to the press target wherever the pointer is, then
//                  click when the release is over that same target; then the end of the drag
//
// On a touch screen (Engine::isMobile) the pointer is there only while a finger is down: the
// press brings enter, and the frame the finger lifts sends up and click, then exit. A press
// that is canceled (Input::GetMouseButtonCanceled: a resting finger's press handed to another
// finger, the screen turned) gets its up and no click.
//
// One screen's taps stay on it: a press that began before a scene was loaded is not seen by
// the new scene, and presses that begin within kSettleSeconds of a scene's first frame, or of
// a call to HoldPresses (an overlay or a dialog closed), reach nothing: a double tap on a
// button that opens or closes something does not press what appears under it.
//
// Selection: a press on an interactable Selectable selects it; a press anywhere else clears
// the selection. Code selects with SetSelectedGameObject.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/pointer_events.h"

namespace vel {

class EventSystem : public EngineSystem {
 public:
  // Works for `engine`, which must outlive it.
  explicit EventSystem(Engine& engine);
  // Removes itself from its engine's systems.
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static constexpr float kSettleSeconds = 0.3f;
  // Presses beginning in the next `seconds` (of frame time) reach nothing.
  void HoldPresses(float seconds = kSettleSeconds);
  // HoldPresses on `engine`'s event system, if it has one.
  static void HoldPressesNow(Engine& engine, float seconds = kSettleSeconds) {
    if (EventSystem* es = engine.services().events) es->HoldPresses(seconds);
  }
  // Whether a press beginning now would be ignored.
  bool pressesHeld() const;

  GameObject* currentSelectedGameObject() const { return selected_; }
  void SetSelectedGameObject(GameObject* object);
  // SetSelectedGameObject on `engine`'s event system; nothing when it has none (bare engines
  // in tests).
  static void Select(Engine& engine, GameObject* object) {
    if (EventSystem* es = engine.services().events) es->SetSelectedGameObject(object);
  }
  // The pointer was over a raycast target at this frame's update.
  bool IsPointerOverUi() const { return hovered_ != nullptr; }
  // The topmost element under the pointer at this frame's update (null when none).
  GameObject* hoveredObject() const { return hovered_; }

  void EarlyUpdate(Engine& engine) override;
  void Render(Engine& engine) override;
  void OnSceneUnloading(Engine& engine) override;

 private:
  struct Press {
    bool active = false;
    GameObject* target = nullptr;  // took the press: gets up, and click if released over it
    GameObject* drag = nullptr;    // nearest drag handler above the pressed element
    Vec2 position;
    bool eligibleForClick = false;
    bool dragging = false;
  };

  void UpdateHover(GameObject* hit, const PointerEventData& e);
  void BeginPress(GameObject* hit, PointerEventData& e);
  void MovePress(PointerEventData& e);
  void EndPress(GameObject* hit, PointerEventData& e);
  // Drops every reference to an object that is being destroyed.
  void Prune();
  void Reset();

  std::vector<GameObject*> hover_chain_;  // the hit object and its ancestors
  GameObject* hovered_ = nullptr;
  GameObject* selected_ = nullptr;
  Press press_;
  Vec2 last_position_;
  bool has_last_position_ = false;
  Engine* engine_;
  double hold_until_ = -1;       // engine time before which presses are ignored
  bool scene_started_ = false;   // the hold of the scene's first frame was set
  bool ignoring_press_ = false;  // the pointer is held by a press that reaches nothing
};

}  // namespace vel
