// The engine's settings for this process, read once by the boot before the
// engine starts. They come from where a developer can set them without a
// change to the app's native interface: the Java system properties of the
// process (vornix.jsFlags, vornix.deviceMemory, vornix.inspect,
// vornix.callLimit) and, on a
// device, the debug system properties (debug.vornix.js_flags,
// debug.vornix.inspect), which `adb shell setprop` sets. A Java property
// wins over the device's. Nothing set: the engine's own defaults.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

struct EngineSettings {
  // Engine flags as on a command line ("--expose-gc --trace-gc").
  std::string js_flags;
  // The memory of the device to play as, in bytes: the script heap is the
  // one the engine gives a device with this memory, and ArrayBuffers
  // together get no more than it. 0: the engine's defaults, no cap.
  uint64_t device_memory = 0;
  // Where the inspector listens: "PORT" or "brk:PORT" on 127.0.0.1 (brk:
  // pause before the first script line), or on a device "NAME" or
  // "brk:NAME" for the abstract socket NAME. Empty: no inspector.
  std::string inspect;
  // Seconds an entry call may run before the library stops its script
  // (vornix.callLimit); 0: no limit.
  double call_limit = 0;
};

// Reads the settings through the entry call's JNI environment.
EngineSettings read_engine_settings();

// The settings the boot read (empty before it).
const EngineSettings& engine_settings();

// The memory the script heap is sized for: the settings' device memory, else
// on a device its physical memory; 0 on the desktop without a setting (the
// engine's own default heap).
uint64_t device_memory_to_size_for();

// The old generation of the script heap on a device with `memory` bytes, as
// the engine sizes it on Android (a quarter of the memory, from 128 MB to
// 1 GB) and so the same whatever the engine's build.
uint64_t script_heap_for(uint64_t memory);

}  // namespace vx
