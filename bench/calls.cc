// The calls worker: every per-call path three ways in one process and one
// round: the library from a script loop, the same GL or JNI call from a C++
// loop, and the same script loop on the mirror engine (empty natives), and
// on a second mirror whose empty natives have empty fast twins.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <v8.h>

#include "gl_util.h"
#include "mirror.h"
#include "samples.h"
#include "stack.h"
#include "workers.h"

namespace vxbench {

namespace {

// Each measurement runs for about this long.
constexpr double kMeasureNs = 4e6;
// Warm-up per task: this many calls, or this long, whichever comes first.
constexpr long kWarmUpCalls = 2000000;
constexpr double kWarmUpNs = 150e6;

struct Task {
  std::string name;
  std::function<void(int)> native_twin;  // the C++ loop of `count` calls
  std::string reserve;                   // a task to run first, untimed ("" for none)
};

struct GlObjects {
  GLint tint = -1, matrix = -1;
  GLuint texture = 0, buffer = 0;
};

GlObjects make_gl_objects() {
  static const char* attributes[] = {"position"};
  GLuint program =
      build_program("attribute vec4 position; uniform mat4 matrix; void main() { gl_Position = matrix * position; }",
                    "precision mediump float; uniform vec4 tint; void main() { gl_FragColor = tint; }", attributes, 1);
  glUseProgram(program);
  GlObjects o;
  o.tint = glGetUniformLocation(program, "tint");
  o.matrix = glGetUniformLocation(program, "matrix");
  glGenTextures(1, &o.texture);
  glBindTexture(GL_TEXTURE_2D, o.texture);
  unsigned char pixels[4 * 4 * 4] = {};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenBuffers(1, &o.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
  glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_DYNAMIC_DRAW);
  if (o.tint < 0 || o.matrix < 0 || glGetError() != GL_NO_ERROR) {
    fprintf(stderr, "vornix-bench: GL set-up of the calls worker failed\n");
    exit(1);
  }
  return o;
}

}  // namespace

int calls_worker(int rounds) {
  Stack stack;
  GlObjects gl = make_gl_objects();

  static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const float vector[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  static const size_t sizes[] = {1024, 65536, 1048576, 16777216};
  static std::vector<float> upload[4];
  for (int s = 0; s < 4; ++s) {
    upload[s].resize(sizes[s] / 4);
    for (size_t k = 0; k < upload[s].size(); ++k) upload[s][k] = static_cast<float>(k & 255);
  }
  JNIEnv* env = stack.env();
  jclass host = stack.host_class();
  jmethodID nothing = env->GetStaticMethodID(host, "nothing", "()V");
  jmethodID echo = env->GetStaticMethodID(host, "echo", "(Ljava/lang/String;)Ljava/lang/String;");
  // The library's own host call for localStorage.getItem, made from C++.
  jclass utils = env->FindClass("net/halvo/vornix/VornixUtils");
  jmethodID store_get = env->GetStaticMethodID(utils, "storeGetString", "(Ljava/lang/String;)Ljava/lang/String;");
  if (utils == nullptr || store_get == nullptr) {
    fprintf(stderr, "vornix-bench: VornixUtils.storeGetString not found\n");
    return 1;
  }
  auto bare_jni = [=](int n) {
    for (int i = 0; i < n; ++i) env->CallStaticVoidMethod(host, nothing);
  };

  std::vector<Task> tasks = {
      {"uniform4f",
       [&](int n) {
         for (int i = 0; i < n; ++i) glUniform4f(gl.tint, 0.5f, 0.25f, 0.125f, 1.0f);
       },
       ""},
      {"viewport",
       [](int n) {
         for (int i = 0; i < n; ++i) glViewport(0, 0, 256, 256);
       },
       ""},
      {"enable",
       [](int n) {
         for (int i = 0; i < n; ++i) glEnable(GL_BLEND);
       },
       ""},
      {"bindTexture",
       [&](int n) {
         for (int i = 0; i < n; ++i) glBindTexture(GL_TEXTURE_2D, gl.texture);
       },
       ""},
      {"uniformMatrix4fv_typed",
       [&](int n) {
         for (int i = 0; i < n; ++i) glUniformMatrix4fv(gl.matrix, 1, GL_FALSE, identity);
       },
       ""},
      {"uniformMatrix4fv_plain",
       [&](int n) {
         for (int i = 0; i < n; ++i) glUniformMatrix4fv(gl.matrix, 1, GL_FALSE, identity);
       },
       ""},
      {"uniform4fv_typed",
       [&](int n) {
         for (int i = 0; i < n; ++i) glUniform4fv(gl.tint, 1, vector);
       },
       ""},
      {"uniform4fv_plain",
       [&](int n) {
         for (int i = 0; i < n; ++i) glUniform4fv(gl.tint, 1, vector);
       },
       ""},
  };
  for (int s = 0; s < 4; ++s) {
    const float* data = upload[s].data();
    size_t bytes = sizes[s];
    tasks.push_back({samples::upload_task("bufferData", bytes),
                     [=](int n) {
                       for (int i = 0; i < n; ++i) glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_DYNAMIC_DRAW);
                     },
                     ""});
    tasks.push_back({samples::upload_task("bufferSubData", bytes),
                     [=](int n) {
                       for (int i = 0; i < n; ++i) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
                     },
                     samples::upload_task("reserve", bytes)});
  }
  tasks.push_back({"getItem", bare_jni, ""});
  tasks.push_back({"consoleLog", bare_jni, ""});
  tasks.push_back({"audioHandle", bare_jni, ""});

  // Task indices as the scripts see them: the measured tasks, then the
  // reserve tasks.
  std::vector<std::string> order;
  for (const Task& t : tasks) order.push_back(t.name);
  for (const Task& t : tasks)
    if (!t.reserve.empty()) order.push_back(t.reserve);
  auto index_of = [&](const std::string& name) {
    return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin());
  };
  std::string prelude = "var __order = [";
  for (size_t i = 0; i < order.size(); ++i) prelude += (i ? ",'" : "'") + order[i] + "'";
  prelude += "];\nvar __tint = " + std::to_string(gl.tint) + ", __matrix = " + std::to_string(gl.matrix) +
             ", __texture = " + std::to_string(gl.texture) + ";\n";
  std::string script = prelude + read_file(std::string(VORNIX_BENCH_JS_DIR) + "/bench-bootstrap.js") +
                       read_file(std::string(VORNIX_BENCH_JS_DIR) + "/calls.js");

  stack.put_asset("vornix.js", script);
  stack.put_stored("bench-key", "a stored value");
  stack.surface_changed(kSurfaceWidth, kSurfaceHeight);
  std::string error = stack.last_error();
  if (!error.empty()) {
    fprintf(stderr, "vornix-bench: the calls bootstrap failed: %s\n", error.c_str());
    return 1;
  }
  MirrorEngine mirror(stack.last_log(), script);
  MirrorEngine fast_mirror(stack.last_log(), script, true);
  samples::emit_info(samples::Info::renderer, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  samples::emit_info(samples::Info::v8, v8::V8::GetVersion());
  samples::emit_info(samples::Info::jvm, stack.java_property("java.vm.version"));

  auto run_library = [&](int task, int count) {
    stack.touch_move(task, count, 0);
    double start = now_ns();
    stack.draw_frame();
    return now_ns() - start;
  };
  auto run_native = [](const std::function<void(int)>& twin, int count) {
    double start = now_ns();
    twin(count);
    return now_ns() - start;
  };

  // For a profiler: VORNIX_BENCH_PROFILE=<task> runs that task's library
  // loop for a few seconds and nothing else; native:<task> its C++ twin.
  if (const char* profiled = getenv("VORNIX_BENCH_PROFILE")) {
    std::string name = profiled;
    bool native = name.rfind("native:", 0) == 0;
    if (native) name = name.substr(7);
    int task = index_of(name);
    if (task >= static_cast<int>(order.size())) {
      fprintf(stderr, "vornix-bench: no task %s\n", name.c_str());
      return 1;
    }
    auto measured = std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.name == name; });
    if (!measured->reserve.empty()) run_library(index_of(measured->reserve), 1);
    double start = now_ns();
    long calls = 0;
    while (now_ns() - start < 3e9) {
      if (native) {
        run_native(measured->native_twin, 100000);
      } else {
        run_library(task, 100000);
      }
      calls += 100000;
    }
    fprintf(stderr, "%s: %.1f ns per call\n", profiled, (now_ns() - start) / calls);
    return 0;
  }

  // Calibration, which warms every path up too: the count that makes each
  // loop last about kMeasureNs, found for the library and for the mirror.
  auto calibrate = [](const std::function<double(int)>& run) {
    int count = 1;
    double elapsed = 0;
    for (;;) {
      elapsed = run(count);
      if (elapsed > kMeasureNs / 4 || count > (1 << 24)) break;
      count *= 2;
    }
    return std::max(4, static_cast<int>(count * kMeasureNs / elapsed));
  };
  std::vector<int> counts(tasks.size()), mirror_counts(tasks.size()), fast_mirror_counts(tasks.size());
  for (size_t t = 0; t < tasks.size(); ++t) {
    int task = index_of(tasks[t].name);
    if (!tasks[t].reserve.empty()) run_library(index_of(tasks[t].reserve), 1);
    counts[t] = calibrate([&](int count) {
      run_native(tasks[t].native_twin, count);
      return run_library(task, count);
    });
    mirror_counts[t] = calibrate([&](int count) { return mirror.run(task, count); });
    fast_mirror_counts[t] = calibrate([&](int count) { return fast_mirror.run(task, count); });
    // The optimising compiler works in the background: run every loop long
    // enough on both engines that the measured runs take optimised code.
    double spent = 0;
    for (long done = 0; done < kWarmUpCalls && spent < kWarmUpNs; done += counts[t])
      spent += run_library(task, counts[t]);
    spent = 0;
    for (long done = 0; done < kWarmUpCalls && spent < kWarmUpNs; done += mirror_counts[t])
      spent += mirror.run(task, mirror_counts[t]);
    spent = 0;
    for (long done = 0; done < kWarmUpCalls && spent < kWarmUpNs; done += fast_mirror_counts[t])
      spent += fast_mirror.run(task, fast_mirror_counts[t]);
  }

  InstructionCounter counter;
  for (int round = 0; round < rounds; ++round) {
    for (size_t t = 0; t < tasks.size(); ++t) {
      int task = index_of(tasks[t].name);
      int count = counts[t];
      if (!tasks[t].reserve.empty()) run_library(index_of(tasks[t].reserve), 1);
      // The library and its twin take turns at going first: a GL call whose
      // cost depends on what ran before it (a reallocated buffer store) is
      // not charged to one side only.
      long long i0, i1, i2;
      double library, native;
      if (round % 2 == 0) {
        i0 = counter.read();
        library = run_library(task, count);
        i1 = counter.read();
        native = run_native(tasks[t].native_twin, count);
        i2 = counter.read();
      } else {
        long long n0 = counter.read();
        native = run_native(tasks[t].native_twin, count);
        long long n1 = counter.read();
        if (!tasks[t].reserve.empty()) run_library(index_of(tasks[t].reserve), 1);
        i0 = counter.read();
        library = run_library(task, count);
        i1 = counter.read();
        i2 = i1 + (n1 - n0);
      }
      long long m0 = counter.read();
      double empty = mirror.run(task, mirror_counts[t]);
      long long i3 = counter.read();
      double empty_fast = fast_mirror.run(task, fast_mirror_counts[t]);
      long long i4 = counter.read();
      auto key = [&](samples::Call measure) { return samples::call(tasks[t].name, measure); };
      samples::emit(key(samples::Call::library), library / count);
      samples::emit(key(samples::Call::native), native / count);
      samples::emit(key(samples::Call::empty), empty / mirror_counts[t]);
      samples::emit(key(samples::Call::empty_fast), empty_fast / fast_mirror_counts[t]);
      if (counter.available()) {
        samples::emit(key(samples::Call::library_instructions), static_cast<double>(i1 - i0) / count);
        samples::emit(key(samples::Call::native_instructions), static_cast<double>(i2 - i1) / count);
        samples::emit(key(samples::Call::empty_instructions), static_cast<double>(i3 - m0) / mirror_counts[t]);
        samples::emit(key(samples::Call::empty_fast_instructions),
                      static_cast<double>(i4 - i3) / fast_mirror_counts[t]);
      }
    }
    // JNI round trips with a text each way: to a method that gives its text
    // back, and the host's own storeGetString that localStorage.getItem
    // calls, with the same key.
    auto round_trips = [&](jclass owner, jmethodID method) {
      const int n = 20000;
      double start = now_ns();
      for (int i = 0; i < n; ++i) {
        jstring key = env->NewStringUTF("bench-key");
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(owner, method, key));
        const jchar* chars = env->GetStringChars(answer, nullptr);
        env->ReleaseStringChars(answer, chars);
        env->DeleteLocalRef(answer);
        env->DeleteLocalRef(key);
      }
      return (now_ns() - start) / n;
    };
    samples::emit(samples::call(samples::kJniEchoTask, samples::Call::native), round_trips(host, echo));
    samples::emit(samples::call(samples::kHostGetTask, samples::Call::native), round_trips(utils, store_get));
  }
  error = stack.last_error();
  if (!error.empty()) {
    fprintf(stderr, "vornix-bench: a task failed: %s\n", error.c_str());
    return 1;
  }
  if (glGetError() != GL_NO_ERROR) fprintf(stderr, "vornix-bench: the calls worker left a GL error\n");
  return 0;
}

}  // namespace vxbench
