// The worker processes the driver starts. Each prints samples, one
// "<key> <value>" line per sample, on stdout.
#pragma once

#include <string>

namespace vxbench {

int calls_worker(int rounds);
// bootstrap: "empty" or "stock".
int boot_worker(const std::string& bootstrap);
// A bare engine: platform, isolate and context, and nothing else; setting
// "stack" boots it with the JVM running and Mesa loaded, "alone" without.
int bare_boot_worker(const std::string& setting);
// mode: "raw" (the sprite-batch scene on _gl directly), "stock" (through the
// stock bootstrap's WebGL context), "instanced" (the WebGL 2 frame of
// instanced sprites on _gl's OpenGL ES 3.0 members) or "instanced-stock"
// (that frame through the stock bootstrap's WebGL 2 context).
int scene_worker(const std::string& mode, int rounds);
// mode: "sprites-720" or "sprites-1080" (a 2D sprite game's frame at
// 1280x720 or 1920x1080), "text" (a text object updated and uploaded into a
// WebGL texture) or "churn" (a 2D canvas made and dropped every frame).
int canvas2d_worker(const std::string& mode, int rounds);
// The same 2D scenes (but the churn) in headless Chromium on the same GL,
// through bench/chromium/canvas2d.js; prints nothing when Chromium or its
// driver cannot be had.
int chromium2d_worker(int rounds);
// mode: "offline" (each codec's decode, and the 32 voices rendered offline,
// through the stock bootstrap) or "realtime" (the voices in a real-time
// context, against the output thread's CPU).
int sound_worker(const std::string& mode, int rounds);
// The offline sound scenes in headless Chromium, through
// bench/chromium/sound.js; prints nothing when Chromium or its driver
// cannot be had.
int chromium_sound_worker(int rounds);

}  // namespace vxbench
