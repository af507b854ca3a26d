/*
 * Builds the keys of the samples, prints them as lines and sorts such lines back into maps. A key
 * joins a group, a task or mode, and the short name of the measure; emit writes it before a
 * number, emit_info writes its own kind before a text. Collected::add_line undoes this by cutting
 * at the first space and using the info prefix to choose the map. Keys must therefore hold no
 * space.
 */
#include "samples.h"

#include <cstdio>
#include <cstdlib>

namespace vxbench {
namespace samples {

namespace {

// Without a default case, the compiler can point out a measure that is added to the enum but not
// here. The last return is for a value outside the enum.
const char* name_of(Call measure) {
  switch (measure) {
    case Call::library: return "js";
    case Call::native: return "cpp";
    case Call::empty: return "empty";
    case Call::empty_fast: return "empty_fast";
    case Call::library_instructions: return "js_instructions";
    case Call::native_instructions: return "cpp_instructions";
    case Call::empty_instructions: return "empty_instructions";
    case Call::empty_fast_instructions: return "empty_fast_instructions";
  }
  return "?";
}

const char* name_of(Boot measure) {
  switch (measure) {
    case Boot::call: return "call";
    case Boot::engine: return "engine";
    case Boot::isolate: return "isolate";
    case Boot::registration: return "registration";
    case Boot::context: return "context";
    case Boot::statement: return "statement";
    case Boot::bootstrap: return "bootstrap";
    case Boot::loaded: return "loaded";
    case Boot::total: return "total";
    case Boot::total_instructions: return "total_instructions";
    case Boot::isolate_instructions: return "isolate_instructions";
    case Boot::registration_instructions: return "registration_instructions";
    case Boot::context_instructions: return "context_instructions";
    case Boot::first_script: return "first_script";
    case Boot::resident_kib: return "resident_kib";
    case Boot::boot_kib: return "boot_kib";
  }
  return "?";
}

const char* name_of(Scene measure) {
  switch (measure) {
    case Scene::resident_booted_kib: return "resident_booted_kib";
    case Scene::boot_kib: return "boot_kib";
    case Scene::frames_kib: return "frames_kib";
    case Scene::more_frames_kib: return "more_frames_kib";
    case Scene::same_pixels: return "same_pixels";
    case Scene::library_frame: return "js_frame";
    case Scene::native_frame: return "cpp_frame";
    case Scene::library_submit: return "js_submit";
    case Scene::native_submit: return "cpp_submit";
  }
  return "?";
}

const char* name_of(Info name) {
  switch (name) {
    case Info::renderer: return "renderer";
    case Info::v8: return "v8";
    case Info::jvm: return "jvm";
  }
  return "?";
}

// An array, not a pointer, so that sizeof gives its length in add_line.
constexpr char kInfoPrefix[] = "info.";

}  // namespace

// For example, call(kJniEchoTask, Call::native) gives "calls.jni_echo.cpp".
std::string call(const std::string& task, Call measure) { return "calls." + task + "." + name_of(measure); }

std::string upload_task(const std::string& function, size_t bytes) { return function + "_" + std::to_string(bytes); }

std::string boot(const std::string& bootstrap, Boot measure) { return "boot." + bootstrap + "." + name_of(measure); }

// A setting other than "stack" counts as alone. The std::string is needed because two plain C
// strings cannot be joined with +.
std::string bare_boot(const std::string& setting, Boot measure) {
  return std::string(setting == "stack" ? "bare." : "alone.") + name_of(measure);
}

std::string scene(const std::string& mode, Scene measure) { return "scene." + mode + "." + name_of(measure); }

std::string canvas2d(const std::string& mode, Canvas2D measure) {
  const char* name = "?";
  switch (measure) {
    case Canvas2D::first_context: name = "first_context"; break;
    case Canvas2D::frame: name = "frame"; break;
    case Canvas2D::base_frame: name = "base_frame"; break;
    case Canvas2D::frame_instructions: name = "frame_instructions"; break;
    case Canvas2D::base_frame_instructions: name = "base_frame_instructions"; break;
    case Canvas2D::chromium_first_context: name = "chromium_first_context"; break;
    case Canvas2D::chromium_frame: name = "chromium_frame"; break;
    case Canvas2D::chromium_base_frame: name = "chromium_base_frame"; break;
    case Canvas2D::chromium_sync: name = "chromium_sync"; break;
    case Canvas2D::churn_resident_kib: name = "churn_resident_kib"; break;
    case Canvas2D::churn_added_kib: name = "churn_added_kib"; break;
  }
  return "canvas2d." + mode + "." + name;
}

std::string sound(const std::string& name, Sound measure) {
  const char* measure_name = "?";
  switch (measure) {
    case Sound::decode: measure_name = "decode"; break;
    case Sound::chromium_decode: measure_name = "chromium_decode"; break;
    case Sound::mix: measure_name = "mix"; break;
    case Sound::chromium_mix: measure_name = "chromium_mix"; break;
    case Sound::realtime_cpu: measure_name = "realtime_cpu"; break;
  }
  return "sound." + name + "." + measure_name;
}

// Nine significant digits are kept, so 1234567891 is printed as 1.23456789e+09. Into a pipe stdout
// is buffered in blocks; the flush lets lines already emitted reach the reader even if the worker
// dies later.
void emit(const std::string& key, double value) {
  printf("%s %.9g\n", key.c_str(), value);
  fflush(stdout);
}

// The text may hold spaces, as the reader cuts at the first one, but a newline would end the
// record early.
void emit_info(Info name, const std::string& text) {
  printf("%s%s %s\n", kInfoPrefix, name_of(name), text.c_str());
  fflush(stdout);
}

}  // namespace samples

// A line without a space is ignored. A repeated sample key appends to its list, while a repeated
// info name replaces the earlier text.
void Collected::add_line(const std::string& line) {
  size_t space = line.find(' ');
  if (space == std::string::npos) return;
  std::string key = line.substr(0, space), value = line.substr(space + 1);
  if (key.rfind(samples::kInfoPrefix, 0) == 0) {
    // Removes the prefix: sizeof counts the closing zero, so "info." takes 6 - 1 = 5 characters
    // off and "info.v8" is stored under "v8".
    info_[key.substr(sizeof(samples::kInfoPrefix) - 1)] = value;
  } else {
    samples_[key].push_back(strtod(value.c_str(), nullptr));
  }
}

// An unknown key gives one shared empty vector, so the reference stays valid and the map does not
// grow.
const std::vector<double>& Collected::get(const std::string& key) const {
  static const std::vector<double> none;
  auto it = samples_.find(key);
  return it == samples_.end() ? none : it->second;
}

std::string Collected::info(samples::Info name) const {
  auto it = info_.find(samples::name_of(name));
  return it == info_.end() ? "?" : it->second;
}

}  // namespace vxbench
