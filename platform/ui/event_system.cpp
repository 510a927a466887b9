/*
 * Turns the state of one pointer into enter, exit, press, drag and click calls on UI objects. Each
 * EarlyUpdate drops destroyed objects, lays out the scene, raycasts, updates the hover chain and
 * then passes one shared PointerEventData through the press steps. press_ carries a gesture from
 * frame to frame, and handlers are looked up from the hit object towards the root. The stored
 * object pointers are raw, so Prune must run before destroyed objects are freed, which is why
 * Render calls it as well.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_tree.h"

namespace vel {
namespace {

// Whether component `c` takes events of `type` through interface I.
template <class I>
I* Receiver(Component* c, PointerEventType type) {
  if (!c->IsActiveAndEnabled()) return nullptr;
  I* handler = dynamic_cast<I*>(c);
  if (!handler) return nullptr;
  // EventTrigger implements all the handler interfaces used here, so the cast alone would let it
  // take events it has no entry for.
  if (const auto* trigger = dynamic_cast<EventTrigger*>(c); trigger && !trigger->Handles(type))
    return nullptr;
  return handler;
}

template <class I>
std::vector<I*> Receivers(GameObject* o, PointerEventType type) {
  std::vector<I*> out;
  // An object destroyed by one handler therefore gets nothing from a later Send in the same frame.
  if (!o || o->isDestroyed()) return out;
  for (const auto& c : o->components())
    if (I* h = Receiver<I>(c.get(), type)) out.push_back(h);
  return out;
}

// The nearest object from `from` upwards with a receiver of `type`.
template <class I>
GameObject* FindHandler(GameObject* from, PointerEventType type) {
  for (GameObject* o = from; o; o = o->parent())
    if (!Receivers<I>(o, type).empty()) return o;
  return nullptr;
}

// Calls `f` on every receiver on `o`; collected first, since a handler may add components.
template <class I, class F>
void Send(GameObject* o, PointerEventType type, F f) {
  for (I* h : Receivers<I>(o, type)) f(*h);
}

GameObject* FindSelectable(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (dynamic_cast<Selectable*>(c.get()) && c->IsActiveAndEnabled()) return o;
  return nullptr;
}

bool Gone(const GameObject* o) {
  return o && o->isDestroyed();
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(&engine) {}

EventSystem::~EventSystem() {
  engine_->RemoveSystem(this);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (object == selected_) return;
  GameObject* previous = selected_;
  // Stored before the visuals update, so code run from UpdateVisual that asks for the selection
  // gets the new one.
  selected_ = object;
  for (GameObject* o : {previous, object}) {
    if (!o || o->isDestroyed()) continue;
    for (Selectable* s : o->GetComponents<Selectable>()) s->UpdateVisual();
  }
}

void EventSystem::HoldPresses(float seconds) {
  // A shorter hold cannot cut a longer one: with a hold until 10.5, a call at 10.0 for 0.3 seconds
  // leaves 10.5 in place.
  hold_until_ = std::max(hold_until_, engine_->time() + seconds);
  // Counted in the engine's time: a frame at its end lets that time reach it even when
  // nothing else runs frames meanwhile.
  engine_->RequestFrameIn(seconds);
}

bool EventSystem::pressesHeld() const {
  return engine_->time() < hold_until_;
}

void EventSystem::Reset() {
  hover_chain_.clear();
  hovered_ = nullptr;
  selected_ = nullptr;
  press_ = {};
  has_last_position_ = false;
}

void EventSystem::Prune() {
  std::erase_if(hover_chain_, Gone);
  if (Gone(hovered_)) hovered_ = nullptr;
  if (Gone(selected_)) selected_ = nullptr;
  if (Gone(press_.target)) press_.target = nullptr;
  // The press stays active without its drag object, but with dragging cleared EndPress sends no
  // end of drag.
  if (Gone(press_.drag)) {
    press_.drag = nullptr;
    press_.dragging = false;
  }
}

void EventSystem::Render(Engine&) {
  // Objects destroyed this frame are freed right after the systems render.
  Prune();
}

void EventSystem::OnSceneUnloading(Engine& engine) {
  // The flag outlives Reset and is cleared in EarlyUpdate once the button is no longer down.
  Reset();
  // A finger still down from the old scene is not a press on the new one.
  ignoring_press_ = engine.input().RawMouseButton();
  scene_started_ = false;
  hold_until_ = -1;
}

void EventSystem::EarlyUpdate(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) {
    Reset();
    return;
  }
  Prune();
  ApplyUiLayout(*scene);
  const Input& in = engine.input();
  const Vec2 screen{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  const std::vector<UiNode> nodes = CollectUiNodes(*scene, screen);
  const Vec2 position = in.mousePosition();
  // On a touch screen the pointer exists only while a finger is down (and in the frame it
  // lifts, for the release).
  const bool touch = engine.isMobile();
  const bool present = !touch || in.RawMouseButton() || in.RawMouseButtonUp();
  GameObject* hit = present ? RaycastUi(nodes, position) : nullptr;
  hovered_ = hit;

  PointerEventData e;
  e.position = position;
  e.delta = has_last_position_ ? position - last_position_ : Vec2{};
  e.hovered = hit;
  e.pressPosition = press_.position;
  e.pressed = press_.target;
  e.dragging = press_.dragging;
  const bool moved = has_last_position_ && !(position == last_position_);
  last_position_ = position;
  has_last_position_ = true;

  // Set before the press test below, so that even a press in the scene's first frame is ignored.
  if (!scene_started_) {
    scene_started_ = true;
    HoldPresses();
  }
  // Decided once, when the press begins. With a hold until 5.3, a press from 5.2 to 5.6 does
  // nothing at all, while a press begun before the hold carries on normally.
  if (in.RawMouseButtonDown()) ignoring_press_ = pressesHeld();
  if (ignoring_press_) {
    // A press that reaches nothing: no hover, no down, no click until it lifts.
    if (!in.RawMouseButton()) ignoring_press_ = false;
    hovered_ = nullptr;
    UpdateHover(nullptr, e);
    return;
  }
  UpdateHover(hit, e);
  if (in.RawMouseButtonDown()) {
    BeginPress(hit, e);
  } else if (press_.active && moved) {
    MovePress(e);
  }
  // Must come before EndPress, which reads the flag to decide on the click.
  if (press_.active && in.RawMouseButtonCanceled()) press_.eligibleForClick = false;
  // Not an else of the branch above, so a press that begins and lifts within one frame still gets
  // its up and click. Testing the held state too ends the press even if no up was reported.
  if (press_.active && (in.RawMouseButtonUp() || !in.RawMouseButton())) EndPress(hit, e);
  // A lifted finger leaves whatever it was over (hoveredObject() still tells this frame's
  // release position).
  if (touch && !in.RawMouseButton()) UpdateHover(nullptr, e);
}

void EventSystem::UpdateHover(GameObject* hit, const PointerEventData& e) {
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
  const std::vector<GameObject*> old = std::move(hover_chain_);
  // Replaced before any handler runs; the loops below use local lists, so a handler that leads to
  // a change of hover_chain_ cannot disturb them. Moving from button A to button B in the same
  // panel sends an exit to A and an enter to B, and nothing to the panel, which is in both chains.
  hover_chain_ = chain;
  auto in = [](const std::vector<GameObject*>& list, GameObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  for (GameObject* o : old)
    if (!in(chain, o))
      Send<PointerExitHandler>(o, PointerEventType::kPointerExit,
                               [&](PointerExitHandler& h) { h.OnPointerExit(e); });
  for (GameObject* o : chain)
    if (!in(old, o))
      Send<PointerEnterHandler>(o, PointerEventType::kPointerEnter,
                                [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::BeginPress(GameObject* hit, PointerEventData& e) {
  press_ = {};
  press_.active = true;
  press_.position = e.position;
  press_.eligibleForClick = true;
  e.pressPosition = e.position;
  e.dragging = false;

  // A press on a child of the selected Selectable keeps the selection. Clearing happens before the
  // down event goes out, so a selection made by a down handler stays.
  if (FindSelectable(hit) != selected_) SetSelectedGameObject(nullptr);

  GameObject* down = FindHandler<PointerDownHandler>(hit, PointerEventType::kPointerDown);
  press_.target =
      down ? down : FindHandler<PointerClickHandler>(hit, PointerEventType::kPointerClick);
  press_.drag = FindHandler<DragHandler>(hit, PointerEventType::kBeginDrag);
  e.pressed = press_.target;
  if (down)
    Send<PointerDownHandler>(down, PointerEventType::kPointerDown,
                             [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::MovePress(PointerEventData& e) {
  if (!press_.drag) return;
  if (!press_.dragging) {
    const std::vector<DragHandler*> handlers =
        Receivers<DragHandler>(press_.drag, PointerEventType::kBeginDrag);
    // The first drag handler on the object decides for all of them. A distance equal to the slop
    // already starts the drag: with a slop of 10, 9.9 waits and 10 begins.
    const bool threshold = handlers.empty() || handlers.front()->UsesDragThreshold();
    const float slop = engine_->input().tapSlop();
    if (threshold && Vec2::Distance(e.position, press_.position) < slop) return;
    press_.dragging = true;
    e.dragging = true;
    Send<DragHandler>(press_.drag, PointerEventType::kBeginDrag,
                      [&](DragHandler& h) { h.OnBeginDrag(e); });
    // When the target is itself the drag handler it keeps its press, and can still be clicked at
    // the release.
    if (press_.target && press_.target != press_.drag) {
      // The drag takes the gesture over: the pressed element's press ends here, unclicked.
      GameObject* target = press_.target;
      // Cleared before the call so that EndPress cannot send a second up; e.pressed still names
      // the target during OnPointerUp.
      press_.target = nullptr;
      press_.eligibleForClick = false;
      Send<PointerUpHandler>(target, PointerEventType::kPointerUp,
                             [&](PointerUpHandler& h) { h.OnPointerUp(e); });
      e.pressed = nullptr;
    }
  }
  // Tested again because a handler called above may have led to press_ being reset. The frame that
  // begins a drag also sends its first OnDrag.
  if (press_.drag)
    Send<DragHandler>(press_.drag, PointerEventType::kDrag, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::EndPress(GameObject* hit, PointerEventData& e) {
  // The copy lets the rest of the release go on while press_ is already empty, so handlers run
  // from here find no press in progress.
  const Press press = press_;
  press_ = {};
  if (press.target) {
    Send<PointerUpHandler>(press.target, PointerEventType::kPointerUp,
                           [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up from the object under the release, so pressing a button's icon and releasing on
    // its label still clicks, as both lead up to the same button.
    GameObject* click = FindHandler<PointerClickHandler>(hit, PointerEventType::kPointerClick);
    if (press.eligibleForClick && click == press.target)
      Send<PointerClickHandler>(click, PointerEventType::kPointerClick,
                                [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (press.dragging && press.drag)
    Send<DragHandler>(press.drag, PointerEventType::kEndDrag,
                      [&](DragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace vel
