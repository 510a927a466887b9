// What the browser test (web/test/) asks the running app, so that it taps what a child would
// tap by the object's path instead of by guessed coordinates. Read-only; exported to the page
// as Module._vel_web_probe and friends (used through ccall):
//
//   vel_web_scene()        the open scene's name ("" before the first)
//   vel_web_probe(path)    "found active x y w h children" for the scene object at `path`
//                          ("0" when there is none): x, y its centre in screen pixels from the
//                          top-left corner (a UI element's rectangle, else its position through
//                          the main camera), w, h the UI rectangle's size (0 for world objects)
//   vel_web_text(path)     the text of the Text component at `path` ("" when there is none)
//   vel_web_frames()       frames run so far
//   vel_web_presented()    frames presented so far (none while the app is left alone)
//   vel_web_child_name(path, i)  the name of the i-th child of the object at `path` ("" when
//                          there is none)
//   vel_web_memory()       "memory inUse": the wasm memory's size in bytes (it only grows, so
//                          this is the heap's peak so far) and the bytes malloc has handed out now
//
// And one switch, for the frame benchmark (web/test/bench_frame.js) only:
//   vel_web_plain_frames(on)  1: the renderer's plain reference path (every frame through a
//                          frame target, everything blended; SdlRenderer::SetPlainFrames), 0:
//                          the app's own; returns 1 when there was a renderer to tell
#pragma once
