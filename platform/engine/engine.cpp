/*
 * Runs frames over the current scene: each Step takes time and input, starts, updates and draws
 * components, then removes destroyed objects, swaps in a requested scene and decides how long the
 * loop may sleep. The work shares one registry of raw component pointers in creation order, while
 * the scene's objects own the components. Destruction and scene loads are therefore only noted
 * during a frame and carried out after Render, and the raw pointers are dropped before their
 * objects are freed. New components pass through a wake list before their first Start.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/log.h"

namespace vel {
namespace {
// Due times are compared with a little slack so that 30 steps of 1/60 s reach 0.5 s.
constexpr double kTimeSlack = 1e-7;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}

Engine::~Engine() {
  if (scene_) {
    for (EngineSystem* s : systems_) s->OnSceneUnloading(*this);
    for (Component* c : components_)
      if (!c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
    // The raw pointers go before the scene that owns the components is freed.
    components_.clear();
    timed_.clear();
    scene_.reset();
  }
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.count(name) > 0;
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    return;
  }
  // Holds one name, so of several loads asked for in a frame the last wins.
  pending_scene_ = std::string(name);
}

void Engine::AddSystem(EngineSystem* system) {
  systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems_, system);
}

void Engine::RegisterComponent(Component* c) {
  scene_changed_ = true;
  c->order_ = next_order_++;
  components_.push_back(c);
  // While a builder or Instantiate attaches components this is false and nothing is queued;
  // ReplaceScene and Instantiate wake those components from lists of their own.
  if (scene_live_) {
    unawoken_.push_back(c);
  }
}

// The list is walked by index because Awake may append to it and move its storage. When the list
// is a caller's own copy, components made by Awake land in unawoken_ instead and wake at the next
// pass over that list.
void Engine::AwakeAll(std::vector<Component*>& list) {
  // Awake may create more components; they are appended and woken in the same pass.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->awoken_ || c->destroyed_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  list.clear();
}

void Engine::Step() {
  if (!scene_ && !pending_scene_.empty()) ReplaceScene();

  // After a sleep the frame's time covers the sleep when something was due at its end (so the
  // due call runs now), and one frame when only an event ended an open-ended sleep (nothing was
  // under way, so nothing should jump forward).
  if (!need_.now)
    clock_->LimitNextDelta(std::isfinite(need_.waitSeconds) ? need_.waitSeconds + kFrameSeconds
                                                            : kFrameSeconds);
  // Both flags are cleared before systems and components run, so what they report during this
  // frame counts towards the next one.
  frame_requested_ = false;
  scene_changed_ = false;
  delta_ = clock_->NextDelta();
  // The first frame runs at time 0 whatever delta the clock gives. A hold on that frame must then
  // not subtract a delta that was never added.
  const bool advanced = !first_frame_;
  if (first_frame_) {
    first_frame_ = false;
  } else {
    time_ += delta_;
  }
  ++frame_count_;
  // A requested time that has come is used up here, before components run, so that they can ask
  // for a new one in this same frame.
  if (requested_at_ <= time_ + kTimeSlack) requested_at_ = FrameNeed::kForever;

  for (EngineSystem* s : systems_) s->PollInput(*this);
  if (held_) {
    // Takes back what was added above, so timed calls keep their remaining delay through the hold.
    if (advanced) time_ -= delta_;
    delta_ = 0;
    input_.CancelAll();
    was_held_ = true;
    for (EngineSystem* s : systems_) s->RenderHeld(*this);
    DecideNextFrameNeed();
    return;
  }
  if (was_held_) {
    // What was held through the hold is canceled, not released.
    was_held_ = false;
    input_.CancelAll();
  }
  input_.NewFrame(static_cast<float>(delta_));
  for (EngineSystem* s : systems_) s->EarlyUpdate(*this);

  // Components that exist now take part in this frame; those created from here on wait for
  // the next one.
  const size_t count = components_.size();
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    // A component that is inactive now keeps started_ false and gets its Start in the first later
    // frame that finds it active.
    if (!c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  if (!unawoken_.empty()) AwakeAll(unawoken_);
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
    // What an Update created is awake before the next component updates, though its own Start
    // waits for the next frame.
    if (!unawoken_.empty()) AwakeAll(unawoken_);
  }
  RunTimedCalls();
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
    if (!unawoken_.empty()) AwakeAll(unawoken_);
  }
  for (EngineSystem* s : systems_) s->Render(*this);

  DestroyMarked();
  // Must follow DestroyMarked: ReplaceScene skips components already marked destroyed, so they get
  // their OnDestroy there or not at all.
  if (!pending_scene_.empty()) ReplaceScene();
  DecideNextFrameNeed();
}

void Engine::RequestFrameIn(double seconds) {
  // Keeps the earliest request: at time 2.0, asking for 1.0 and then 0.25 leaves 2.25. Negative
  // delays count as 0.
  requested_at_ = std::min(requested_at_, time_ + std::max(0.0, seconds));
}

void Engine::DecideNextFrameNeed() {
  FrameSignals s;
  s.input = input_.Busy();
  s.requested = frame_requested_ ||
                std::any_of(systems_.begin(), systems_.end(),
                            [this](const EngineSystem* sys) { return sys->WantsFrame(*this); });
  s.textureChanged = std::any_of(systems_.begin(), systems_.end(), [this](const EngineSystem* sys) {
    return sys->HasUndrawnChanges(*this);
  });
  s.sceneChanged = scene_changed_ || !pending_scene_.empty();
  // Timed calls are left out during a hold, since they cannot run then and a due one would keep
  // asking for frames.
  double due = requested_at_;
  if (!held_)
    for (const TimedCall& t : timed_) due = std::min(due, t.due);
  s.untilDue = due - time_;
  need_ = DecideNextFrame(s, kFrameSeconds);
  if (need_.now) {
    // Each needed frame refills the count. With kSettleFrames at 3, the next three quiet frames
    // still answer "now" (3 to 2, 1, 0) and the fourth lets the loop sleep.
    settle_ = kSettleFrames;
  } else if (settle_ > 0) {
    --settle_;
    need_ = {true, 0};
  }
}

void Engine::RunTimedCalls() {
  if (timed_.empty()) return;
  // Take the due calls out first: a call may schedule or cancel others.
  std::vector<TimedCall> due;
  std::vector<TimedCall> rest;
  // Calls scheduled from inside the batch go to the new timed_ and wait for a later frame, even
  // with a delay of 0, so a method that invokes itself cannot loop here.
  for (auto& t : timed_) (t.due <= time_ + kTimeSlack ? due : rest).push_back(std::move(t));
  timed_ = std::move(rest);
  // Equal due times fall back to seq, the order of the Invoke calls; std::sort alone would not
  // keep it.
  std::sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& t : due) {
    // A call cancelled by an earlier one in this batch has its target cleared.
    if (!t.target || t.target->destroyed_) continue;
    t.target->CallByName(t.method);
    if (!unawoken_.empty()) AwakeAll(unawoken_);
  }
}

void Engine::Invoke(Component* target, std::string_view method, float seconds) {
  assert(target && "Invoke needs a target");
  if (target->destroyed_) return;
  // The name is checked when scheduling, so a wrong one is logged at the call that gave it.
  if (!target->Methods().Find(method)) {
    Log::Error("Invoke: no method '" + std::string(method) + "' on '" +
               (target->gameObject() ? target->gameObject()->Path() : std::string("?")) + "'");
    return;
  }
  // The delay counts from the start of the frame: 0.5 asked at time 2.0 is due at 2.5. A delay of
  // 0 given in Update runs in the same frame, one given in LateUpdate in the next.
  timed_.push_back({target, std::string(method), time_ + std::max(0.0f, seconds), next_seq_++});
}

void Engine::CancelInvoke(Component* target) {
  std::erase_if(timed_, [target](const TimedCall& t) { return t.target == target; });
}

bool Engine::IsInvoking(const Component* target, std::string_view method) const {
  return std::any_of(timed_.begin(), timed_.end(),
                     [&](const TimedCall& t) { return t.target == target && t.method == method; });
}

void Engine::SendMessage(GameObject* target, std::string_view method, const CallArg& arg) {
  if (!target) {
    Log::Error("SendMessage '" + std::string(method) + "': no target object");
    return;
  }
  // Collect first: a receiver may add components.
  std::vector<std::pair<Component*, const NamedMethod*>> receivers;
  for (const auto& c : target->components())
    if (!c->destroyed_)
      if (const NamedMethod* m = c->Methods().Find(method)) receivers.emplace_back(c.get(), m);
  if (receivers.empty()) {
    Log::Error("SendMessage '" + std::string(method) + "' has no receiver on '" + target->Path() +
               "'");
    return;
  }
  // A component destroyed by an earlier receiver is skipped; its memory stays until DestroyMarked,
  // so the flag can still be read.
  for (auto& [c, m] : receivers)
    if (!c->destroyed_) m->call(*c, arg);
}

GameObject* Engine::Find(std::string_view name) const {
  return scene_ ? scene_->FindByName(name) : nullptr;
}

std::unique_ptr<GameObject> Engine::CopyTree(const GameObject& from, CloneMap& map,
                                             std::vector<Component*>& new_components) {
  auto to = std::make_unique<GameObject>(from.name());
  // The map pairs each object and component with its copy. The tree has no scene yet, so attaching
  // components registers nothing.
  map.Add(&from, to.get());
  to->SetActive(from.activeSelf());
  to->SetLocalPosition(from.localPosition());
  to->SetLocalScale(from.localScale());
  for (const auto& c : from.components()) {
    std::unique_ptr<Component> copy = c->Clone();
    map.Add(c.get(), copy.get());
    new_components.push_back(copy.get());
    to->AttachForCopy(std::move(copy));
  }
  for (const auto& child : from.children()) to->AdoptChild(CopyTree(*child, map, new_components));
  return to;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  assert(scene_ && "Instantiate needs a scene");
  CloneMap map;
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> tree = CopyTree(original, map, copies);
  // Runs only once the whole tree is copied, because a component may refer to an object or
  // component that is copied after it.
  for (Component* c : copies) c->RemapReferences(map);
  GameObject* raw = tree.get();
  // Joining the scene registers the copies in tree order; they wake once all are in.
  bool was_live = scene_live_;
  scene_live_ = false;
  if (parent) {
    parent->AdoptChild(std::move(tree));
  } else {
    scene_->AdoptRoot(std::move(tree));
  }
  // Restored, not set to true: inside a scene builder it stays false, and the copies wake with the
  // rest of the scene in ReplaceScene.
  scene_live_ = was_live;
  if (scene_live_) {
    std::vector<Component*> wake = copies;
    AwakeAll(wake);
  }
  return raw;
}

std::vector<std::unique_ptr<GameObject>> Engine::CopyDetached(
    const std::vector<const GameObject*>& originals) {
  // One map serves all the trees, so a reference from one original into another is found too.
  CloneMap map;
  std::vector<Component*> copies;
  std::vector<std::unique_ptr<GameObject>> trees;
  for (const GameObject* o : originals) trees.push_back(CopyTree(*o, map, copies));
  for (Component* c : copies) c->RemapReferences(map);
  return trees;
}

void Engine::Destroy(GameObject* object) {
  // An object under a destroyed one is already marked and returns here, so an object is listed at
  // most once and never after its ancestor.
  if (!object || object->destroyed_) return;
  scene_changed_ = true;
  MarkDestroyed(object);
  to_destroy_.push_back(object);
}

void Engine::MarkDestroyed(GameObject* o) {
  o->destroyed_ = true;
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    // Leaves no timed call pointing at a component that is about to be freed.
    CancelInvoke(c.get());
  }
  for (auto& child : o->children_) MarkDestroyed(child.get());
}

void Engine::DestroyMarked() {
  if (to_destroy_.empty()) return;
  // Moved out first, so a Destroy called from OnDestroy is queued for the next pass and does not
  // change the list being worked on.
  std::vector<GameObject*> list = std::move(to_destroy_);
  to_destroy_.clear();
  // OnDestroy in creation order, then the objects go.
  for (Component* c : components_)
    if (c->destroyed_ && c->awoken_) c->OnDestroy();
  // Must come before the objects are freed, as it reads destroyed_ through the raw pointers.
  CompactComponents();
  // Descendants stand before ancestors in the list, so parent_ still points at a living object
  // when its child is erased.
  for (GameObject* o : list) {
    auto& owner = o->parent_ ? o->parent_->children_ : scene_->roots_;
    std::erase_if(owner, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
  }
}

bool Engine::IsLive(const Component* c) const {
  return std::any_of(components_.begin(), components_.end(),
                     [c](const Component* live) { return live == c; });
}

void Engine::CompactComponents() {
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(unawoken_, [](Component* c) { return c->destroyed_; });
}

void Engine::ReplaceScene() {
  // Taken out first, so a LoadScene called from OnDestroy or Awake below becomes a new request
  // instead of being lost.
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  if (scene_) {
    for (EngineSystem* s : systems_) s->OnSceneUnloading(*this);
    for (Component* c : components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
    components_.clear();
    unawoken_.clear();
    to_destroy_.clear();
    timed_.clear();
    scene_.reset();
  }
  scene_ = std::make_unique<Scene>(this, name);
  scene_live_ = false;
  // at() finds the name because LoadScene accepts only registered ones.
  builders_.at(name)(*scene_);
  scene_live_ = true;
  // A copy is needed: AwakeAll empties the list it is given, which would wipe the registry, and
  // Awake may add to components_ meanwhile.
  std::vector<Component*> all = components_;
  AwakeAll(all);
  Log::Debug("scene '" + name + "' loaded");
}

}  // namespace vel
