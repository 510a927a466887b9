/*
 * Answers a page script's questions about the running app. Scene and frame questions look up the
 * attached engine in WebPage::State afresh on each call, so that without an engine or a scene they
 * give an empty or zero answer instead of failing. Objects are found by path in the open scene.
 * String answers are written to one shared buffer, and the returned pointer holds only until the
 * next string probe.
 */
#include "platform/web/web_probe.h"

#include <emscripten/emscripten.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/web/web_page.h"

namespace {

std::string& Answer() {
  return vel::WebPage::state().answer;
}

vel::Engine* AttachedEngine() {
  return vel::WebPage::state().engine;
}

vel::Scene* OpenScene() {
  return AttachedEngine() ? AttachedEngine()->scene() : nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vel_web_scene() {
  vel::Scene* scene = OpenScene();
  Answer() = scene ? scene->name() : "";
  return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE double vel_web_frames() {
  return AttachedEngine() ? static_cast<double>(AttachedEngine()->frameCount()) : 0;
}

// Frames presented so far (frames on demand: it stands still while the app is left alone).
EMSCRIPTEN_KEEPALIVE double vel_web_presented() {
  vel::Engine* engine = AttachedEngine();
  vel::RenderService* render = engine ? engine->services().render : nullptr;
  return render ? static_cast<double>(render->presentedFrames()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* vel_web_text(const char* path) {
  vel::Scene* scene = OpenScene();
  vel::GameObject* o = scene && path ? scene->Find(path) : nullptr;
  vel::Text* text = o ? o->GetComponent<vel::Text>() : nullptr;
  // An empty answer means no such object, no Text on it, or an empty text.
  Answer() = text ? text->text : "";
  return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vel_web_probe(const char* path) {
  vel::Scene* scene = OpenScene();
  vel::GameObject* o = scene && path ? scene->Find(path) : nullptr;
  if (!o) {
    Answer() = "0";
    return Answer().c_str();
  }
  // Finding an object proves that an engine is attached, so it is used without a test from here
  // on.
  const float height = static_cast<float>(AttachedEngine()->input().screenHeight());
  float x = 0, y = 0, w = 0, h = 0;
  if (auto* rect = o->GetComponent<vel::RectTransform>()) {
    const vel::RectF r = rect->ScreenRect();
    x = r.x + r.w * 0.5f;
    // Flips y, which grows upwards here, to count from the top: height 1080, r.y 100 and r.h 50
    // give 1080 - 1 - 125 = 954.
    y = height - 1 - (r.y + r.h * 0.5f);
    w = r.w;
    h = r.h;
  } else if (vel::Camera* camera = vel::Camera::main(*AttachedEngine())) {
    // With neither a rectangle nor a main camera the position stays 0, 0 though the object is
    // reported as found.
    const vel::Vec3 p = camera->WorldToScreenPoint(o->position());
    x = p.x;
    y = height - 1 - p.y;
  }
  char text[160];
  std::snprintf(text, sizeof text, "1 %d %.1f %.1f %.1f %.1f %zu", o->activeInHierarchy() ? 1 : 0,
                x, y, w, h, o->childCount());
  Answer() = text;
  return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vel_web_child_name(const char* path, int index) {
  vel::Scene* scene = OpenScene();
  vel::GameObject* o = scene && path ? scene->Find(path) : nullptr;
  vel::GameObject* child = o && index >= 0 && static_cast<size_t>(index) < o->childCount()
                               ? o->GetChild(static_cast<size_t>(index))
                               : nullptr;
  Answer() = child ? child->name() : "";
  return Answer().c_str();
}

// The size counts wasm pages of 64 KiB: 256 of them are 16777216 bytes.
EMSCRIPTEN_KEEPALIVE const char* vel_web_memory() {
  // The wasm memory only grows: its size is the peak the heap has needed so far.
  const size_t memory = __builtin_wasm_memory_size(0) * size_t{65536};
  const struct mallinfo mi = mallinfo();
  char text[64];
  std::snprintf(text, sizeof text, "%zu %zu", memory, static_cast<size_t>(mi.uordblks));
  Answer() = text;
  return Answer().c_str();
}

EMSCRIPTEN_KEEPALIVE int vel_web_plain_frames(int on) {
  // The SDL backend, which owns the renderer, set the switch when it attached the engine (this
  // backend sits below SDL's and does not know its renderer).
  const std::function<void(bool)>& plain_frames = vel::WebPage::state().plainFrames;
  // Calling an empty std::function would throw; 0 tells the caller that nothing was switched.
  if (!plain_frames) return 0;
  plain_frames(on != 0);
  return 1;
}

}  // extern "C"
