// The engine: the frame loop, the current scene, time, input, timed calls and messages.
//
// Nothing reaches an engine through a global: a component gets its own through its object's
// scene (Component::engine()), a system gets it as the argument of each call. Several engines
// may live side by side (tests do).
// Frame order of Step() (also in docs/ARCHITECTURE.md):
//   1. time: deltaTime from the clock; time() is the time at the start of this frame
//   2. systems' PollInput (the platform feeds Input), then Input::NewFrame
//   3. systems' EarlyUpdate (UI event system, collider enter/over/exit)
//   4. Start of every component that has not started and is active and enabled
//   5. Update of every started, active and enabled component, in creation order
//   6. timed calls that are due, in the order of their due time
//   7. LateUpdate, in creation order
//   8. systems' Render
//   9. objects destroyed during the frame are removed (OnDestroy)
//  10. a requested scene load replaces the current scene as a whole
//  11. whether the next frame can differ (NextFrameNeed): the loop sleeps until it can
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/frame_need.h"
#include "platform/engine/input.h"
#include "platform/engine/named_method.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene.h"

namespace vel {

// A part of the platform that runs at fixed points of each frame (input, UI events, the
// renderer). Systems outlive scenes.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput(Engine&) {}
  virtual void EarlyUpdate(Engine&) {}
  virtual void Render(Engine&) {}
  // Instead of Render while the engine is held (see Engine::SetHeld).
  virtual void RenderHeld(Engine&) {}
  // The current scene is about to be destroyed; drop every pointer into it.
  virtual void OnSceneUnloading(Engine&) {}
  // Asked after each frame: whether the next one must run because of this system (events it
  // took in, pixels it has not drawn yet, a replay it is playing).
  virtual bool WantsFrame(const Engine&) const { return false; }
  // The same for pixels that changed since they were last drawn (the renderer).
  virtual bool HasUndrawnChanges(const Engine&) const { return false; }
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- services ---
  // The platform's services for this engine's components (see platform_services.h). An engine
  // starts with its own empty set; the App hands it the app context's (not owned, outlives the
  // engine's use).
  PlatformServices& services() { return *services_; }
  const PlatformServices& services() const { return *services_; }
  void UseServices(PlatformServices& services) { services_ = &services; }

  // --- scenes ---
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Asynchronous: the current scene is replaced once the frame ends (or before the first
  // frame when there is none yet). An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  bool isLoadingScene() const { return !pending_scene_.empty(); }
  Scene* scene() const { return scene_.get(); }

  // --- the frame ---
  void Step();
  void AddSystem(EngineSystem* system);  // not owned; must outlive the engine's use
  void RemoveSystem(EngineSystem* system);
  void RequestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

  // --- time ---
  float deltaTime() const { return static_cast<float>(delta_); }
  double time() const { return time_; }
  uint64_t frameCount() const { return frame_count_; }
  // The nominal length of a frame, for the sleep decisions.
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // --- frames on demand ---
  // Frames run only while one can differ from the one before (docs/ARCHITECTURE.md, "Frames on
  // demand"). Whatever changes the picture by itself as time goes on reports it: a component
  // that animates, glides or counts a wait in Update calls RequestFrame in every frame in which
  // it is still under way; one that only needs to look again later calls RequestFrameIn.
  // Input, timed calls, texture changes and scene changes are seen by the engine itself.
  void RequestFrame() { frame_requested_ = true; }
  // The next frame runs no later than `seconds` of engine time from now (once).
  void RequestFrameIn(double seconds);
  // After Step: whether the next frame can differ from this one, and if not how long the loop
  // may sleep. A few frames run after the last change, so that what a change sets off a frame
  // later (a layout, a component's Start) is drawn too.
  FrameNeed NextFrameNeed() const { return need_; }
  static constexpr int kSettleFrames = 3;

  // --- input and platform ---
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  // Held (a phone turned sideways): a frame only polls input, drops it (Input::CancelAll) and
  // lets the systems draw their held picture; no component, timed call or scene change runs
  // and the time stands still, so everything is as it was once the hold ends. A system sets it
  // in its PollInput.
  void SetHeld(bool held) { held_ = held; }
  bool held() const { return held_; }
  bool isMobile() const { return is_mobile_; }
  void SetMobile(bool mobile) { is_mobile_ = mobile; }

  // --- objects ---
  // A deep copy of `original` and its subtree, appended to `parent`'s children (a new root
  // when parent is null). References inside the subtree are re-pointed at the copies.
  GameObject* Instantiate(const GameObject& original, GameObject* parent);
  // Deep copies of `originals` with their subtrees, re-pointed as Instantiate re-points one:
  // a reference into any of the subtrees leads to its copy. The copies are in no scene, so
  // they are not awoken and nothing runs on them (the reference test copies whole scenes).
  static std::vector<std::unique_ptr<GameObject>> CopyDetached(
      const std::vector<const GameObject*>& originals);
  // Deferred to the end of the frame; the object and its subtree stop updating at once.
  void Destroy(GameObject* object);
  // Scene lookup by name anywhere in the current scene.
  GameObject* Find(std::string_view name) const;

  // --- calls by name ---
  void Invoke(Component* target, std::string_view method, float seconds);
  void CancelInvoke(Component* target);
  bool IsInvoking(const Component* target, std::string_view method) const;
  // Runs the method on every component of `target` that has it; with none, one error line.
  void SendMessage(GameObject* target, std::string_view method, const CallArg& arg = {});

  // Used by GameObject when a component joins a scene.
  void RegisterComponent(Component* c);
  // The first component of type T in creation order that is active and enabled, or null: the
  // main camera, say (the engine's components are the registry; nothing keeps a global list).
  template <class T>
  T* FirstActive() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && c->IsActiveAndEnabled()) return t;
    return nullptr;
  }
  // Every component of type T the engine holds (those destroyed this frame until it ends), in
  // creation order.
  template <class T>
  std::vector<T*> AllOf() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Whether the engine still holds `c` (not yet freed; only its address is compared, so a
  // stale pointer may be asked about).
  bool IsLive(const Component* c) const;

 private:
  struct TimedCall {
    Component* target;
    std::string method;
    double due;
    uint64_t seq;
  };
  static std::unique_ptr<GameObject> CopyTree(const GameObject& from, CloneMap& map,
                                              std::vector<Component*>& new_components);
  void ReplaceScene();
  void RunTimedCalls();
  void DecideNextFrameNeed();
  void DestroyMarked();
  void MarkDestroyed(GameObject* o);
  void CompactComponents();
  void AwakeAll(std::vector<Component*>& list);

  std::unique_ptr<Clock> clock_;
  PlatformServices own_services_;
  PlatformServices* services_ = &own_services_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pending_scene_;
  bool scene_live_ = false;             // false while a builder runs: Awake waits until it returns
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> unawoken_;
  std::vector<GameObject*> to_destroy_;
  std::vector<TimedCall> timed_;
  std::vector<EngineSystem*> systems_;
  Input input_;
  bool held_ = false;
  bool was_held_ = false;
  double time_ = 0;
  double delta_ = 0;
  uint64_t frame_count_ = 0;
  uint64_t next_order_ = 1;
  uint64_t next_seq_ = 1;
  bool is_mobile_ = false;
  bool quit_requested_ = false;
  bool first_frame_ = true;
  // Frames on demand.
  bool frame_requested_ = false;
  double requested_at_ = FrameNeed::kForever;  // engine time of the earliest RequestFrameIn
  bool scene_changed_ = true;
  int settle_ = kSettleFrames;
  FrameNeed need_;
};

}  // namespace vel
