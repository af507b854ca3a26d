// vornix-bench: the driver starts the worker processes (the library boots
// once per process), collects their samples and prints one table of
// medians, spreads and ratios against the native twins, with the targets.
//   vornix-bench            the whole suite
//   vornix-bench --quick    fewer processes and rounds (a smoke run)
//   vornix-bench --worker NAME [ARG...]   one worker (used by the driver)
#include <pthread.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "stack.h"
#include "workers.h"

namespace vxbench {
namespace {

using Samples = std::map<std::string, std::vector<double>>;

struct Collected {
  Samples samples;
  std::map<std::string, std::string> info;
  std::vector<std::string> failures;
};

// Runs this executable as a worker and adds what it printed.
void run_worker(const std::vector<std::string>& args, Collected& out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    perror("pipe");
    exit(1);
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    static char self[] = "/proc/self/exe";
    argv.push_back(self);
    static char worker[] = "--worker";
    argv.push_back(worker);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    perror("execv");
    _exit(127);
  }
  close(pipe_fds[1]);
  FILE* in = fdopen(pipe_fds[0], "r");
  char line[4096];
  while (fgets(line, sizeof(line), in) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t space = text.find(' ');
    if (space == std::string::npos) continue;
    std::string key = text.substr(0, space), value = text.substr(space + 1);
    if (key.rfind("info.", 0) == 0) {
      out.info[key.substr(5)] = value;
    } else {
      out.samples[key].push_back(strtod(value.c_str(), nullptr));
    }
  }
  fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string what;
    for (const std::string& a : args) what += (what.empty() ? "" : " ") + a;
    out.failures.push_back(what);
    fprintf(stderr, "vornix-bench: worker '%s' failed\n", what.c_str());
  }
}

// ---- statistics ----

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  double pos = q * (v.size() - 1);
  size_t lo = static_cast<size_t>(pos);
  size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - lo);
}
double median(const std::vector<double>& v) { return quantile(v, 0.5); }
// Half the interquartile range: the spread printed after "±".
double spread(const std::vector<double>& v) { return (quantile(v, 0.75) - quantile(v, 0.25)) / 2; }

// Element-wise combination of paired samples (the same round of the same
// process), so that each ratio is taken side by side.
template <typename F>
std::vector<double> paired(const std::vector<double>& a, const std::vector<double>& b, F f) {
  std::vector<double> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(f(a[i], b[i]));
  return out;
}

const std::vector<double>& get(const Collected& c, const std::string& key) {
  static const std::vector<double> none;
  auto it = c.samples.find(key);
  return it == c.samples.end() ? none : it->second;
}

std::string format(const char* fmt, double v) {
  if (std::isnan(v)) return "n/a";
  char buffer[64];
  snprintf(buffer, sizeof(buffer), fmt, v);
  return buffer;
}

// "median ±spread" with the given precision.
std::string stat(const std::vector<double>& v, int digits, double scale = 1) {
  if (v.empty()) return "n/a";
  char buffer[96];
  snprintf(buffer, sizeof(buffer), "%.*f ±%.*f", digits, median(v) * scale, digits, spread(v) * scale);
  return buffer;
}

std::string verdict(bool met) { return met ? "met" : "**missed**"; }

void row(const std::vector<std::string>& cells) {
  std::string line = "|";
  for (const std::string& c : cells) line += " " + c + " |";
  puts(line.c_str());
}
void header(const std::vector<std::string>& cells) {
  row(cells);
  std::string line = "|";
  for (size_t i = 0; i < cells.size(); ++i) line += "---|";
  puts(line.c_str());
}

// ---- the machine ----

std::string cpu_model() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(colon + 2);
    }
  }
  return "unknown CPU";
}

void print_table(const Collected& c, int call_samples) {
  utsname u;
  uname(&u);
  printf("Machine: %s, %ld logical CPUs, Linux %s; %s; V8 %s; JVM %s.\n", cpu_model().c_str(),
         sysconf(_SC_NPROCESSORS_ONLN), u.release, c.info.count("renderer") ? c.info.at("renderer").c_str() : "?",
         c.info.count("v8") ? c.info.at("v8").c_str() : "?", c.info.count("jvm") ? c.info.at("jvm").c_str() : "?");
  printf("Values are medians ±half the interquartile range over repeated runs; ratios are taken per round, side by "
         "side in the same process, then summarised.\n\n");

  // Pass-through and uniform arrays: binding overhead against the floor.
  printf("### Calls from a script loop (ns per call, %d samples each)\n\n", call_samples);
  header({"path", "library", "native C++", "empty native", "overhead (library − native)", "overhead / empty",
          "target", ""});
  struct CallRow {
    const char* task;
    const char* label;
    bool has_target;
  };
  const CallRow call_rows[] = {
      {"uniform4f", "`_gl.uniform4f`", true},
      {"viewport", "`_gl.viewport`", true},
      {"enable", "`_gl.enable`", true},
      {"bindTexture", "`_gl.bindTexture`", true},
      {"uniformMatrix4fv_typed", "`uniformMatrix4fv` Float32Array", true},
      {"uniform4fv_typed", "`uniform4fv` Float32Array", true},
      {"uniformMatrix4fv_plain", "`uniformMatrix4fv` plain array", false},
      {"uniform4fv_plain", "`uniform4fv` plain array", false},
  };
  for (const CallRow& r : call_rows) {
    std::string k = std::string("calls.") + r.task;
    const auto &js = get(c, k + ".js"), &cpp = get(c, k + ".cpp"), &empty = get(c, k + ".empty");
    auto overhead = paired(js, cpp, [](double a, double b) { return a - b; });
    auto relative = paired(overhead, empty, [](double a, double b) { return a / b; });
    bool met = !relative.empty() && median(relative) <= 1.5;
    row({r.label, stat(js, 1), stat(cpp, 1), stat(empty, 1), stat(overhead, 1), stat(relative, 2),
         r.has_target ? "≤ 1.5" : "—", r.has_target ? verdict(met) : ""});
  }

  printf("\nThe same loops in instructions retired per call (user space, this thread; the CPU's counter, which other "
         "load on the machine does not disturb):\n\n");
  header({"path", "library", "native C++", "empty native", "overhead", "overhead / empty"});
  for (const CallRow& r : call_rows) {
    std::string k = std::string("calls.") + r.task;
    const auto &js = get(c, k + ".js_instructions"), &cpp = get(c, k + ".cpp_instructions"),
               &empty = get(c, k + ".empty_instructions");
    if (js.empty()) continue;
    auto overhead = paired(js, cpp, [](double a, double b) { return a - b; });
    row({r.label, stat(js, 0), stat(cpp, 0), stat(empty, 0), stat(overhead, 0),
         stat(paired(overhead, empty, [](double a, double b) { return a / b; }), 2)});
  }

  printf("\n### Buffer uploads from typed arrays (GB/s)\n\n");
  header({"path", "size", "library", "native `glBufferData`/`glBufferSubData`", "library / native", "target", ""});
  const char* sizes[] = {"1024", "65536", "1048576", "16777216"};
  const char* size_labels[] = {"1 KiB", "64 KiB", "1 MiB", "16 MiB"};
  for (const char* call : {"bufferData", "bufferSubData"}) {
    for (int s = 0; s < 4; ++s) {
      std::string k = std::string("calls.") + call + "_" + sizes[s];
      double bytes = strtod(sizes[s], nullptr);
      auto rate = [bytes](const std::vector<double>& ns) {
        std::vector<double> out;
        for (double t : ns) out.push_back(bytes / t);
        return out;
      };
      auto js = rate(get(c, k + ".js")), cpp = rate(get(c, k + ".cpp"));
      auto share = paired(js, cpp, [](double a, double b) { return a / b; });
      bool met = !share.empty() && median(share) >= 0.9;
      row({std::string("`") + call + "`", size_labels[s], stat(js, 2), stat(cpp, 2), stat(share, 2, 100) + " %",
           "≥ 90 %", verdict(met)});
    }
  }

  printf("\n### Host calls through the JVM (ns per call)\n\n");
  header({"path", "library", "bare JNI static call", "empty native", "library / bare JNI"});
  struct HostRow {
    const char* task;
    const char* label;
  };
  for (const HostRow& r : {HostRow{"getItem", "`localStorage.getItem`"}, HostRow{"consoleLog", "`console.log`"},
                           HostRow{"audioHandle", "`_audio.handle`"}}) {
    std::string k = std::string("calls.") + r.task;
    const auto &js = get(c, k + ".js"), &jni = get(c, k + ".cpp"), &empty = get(c, k + ".empty");
    row({r.label, stat(js, 0), stat(jni, 1), stat(empty, 1),
         stat(paired(js, jni, [](double a, double b) { return a / b; }), 1) + "×"});
  }
  printf("\nFor scale: a JNI static call from C++ that passes a text and gets one back costs %s ns.\n",
         stat(get(c, "calls.jni_echo.cpp"), 0).c_str());

  printf("\n### Boot (ms): first surface report to the return of `_documentLoaded`\n\n");
  header({"phase", "empty bootstrap", "stock bootstrap", "bare engine (JVM and Mesa loaded)", "bare engine alone"});
  struct Phase {
    const char* key;
    const char* label;
    const char* bare;
  };
  const Phase phases[] = {
      {"call", "JNI call to the entry's first line", nullptr},
      {"engine", "engine platform and initialisation", "engine"},
      {"isolate", "isolate", "isolate"},
      {"registration", "registration (templates)", nullptr},
      {"context", "context", "context"},
      {"statement", "start-up statement (and global seating)", nullptr},
      {"bootstrap", "bootstrap (read and run)", nullptr},
      {"loaded", "`_documentLoaded`", nullptr},
      {"total", "**total**", "total"},
  };
  for (const Phase& p : phases) {
    row({p.label, stat(get(c, std::string("boot.empty.") + p.key), 3, 1e-6),
         stat(get(c, std::string("boot.stock.") + p.key), 3, 1e-6),
         p.bare ? stat(get(c, std::string("bare.") + p.bare), 3, 1e-6) : "",
         p.bare ? stat(get(c, std::string("alone.") + p.bare), 3, 1e-6) : ""});
  }
  for (const char* phase : {"isolate", "registration", "context", "total"}) {
    std::string k = std::string(phase) + "_instructions";
    row({std::string(phase) + ": instructions (millions)", stat(get(c, "boot.empty." + k), 2, 1e-6),
         stat(get(c, "boot.stock." + k), 2, 1e-6),
         std::string(phase) == "registration" ? "" : stat(get(c, "bare." + k), 2, 1e-6),
         std::string(phase) == "registration" ? "" : stat(get(c, "alone." + k), 2, 1e-6)});
  }
  {
    double bare = median(get(c, "bare.total"));
    double empty = median(get(c, "boot.empty.total"));
    double stock = median(get(c, "boot.stock.total"));
    double bare_work = median(get(c, "bare.total_instructions"));
    double empty_work = median(get(c, "boot.empty.total_instructions"));
    printf("\nBoot with the empty bootstrap / bare isolate and context in the same setting: %s (target ≤ 1.2: %s); "
           "with the stock bootstrap: %s. Each boot is a process of its own: the ratio is of medians. In "
           "instructions of the booting thread, which load does not disturb: %s.\n",
           format("%.2f", empty / bare).c_str(), verdict(empty / bare <= 1.2).c_str(),
           format("%.2f", stock / bare).c_str(), format("%.2f", empty_work / bare_work).c_str());
  }

  printf("\n### A frame of the sprite-batch scene (ms; 2,000 quads, 8 batches, `bufferSubData` + `drawElements`)\n\n");
  header({"path", "library frame", "native frame", "library / native", "target", "", "submit only: library / native",
          "same pixels"});
  for (const char* mode : {"raw", "stock"}) {
    std::string k = std::string("scene.") + mode + ".";
    auto ratio = paired(get(c, k + "js_frame"), get(c, k + "cpp_frame"), [](double a, double b) { return a / b; });
    auto submit = paired(get(c, k + "js_submit"), get(c, k + "cpp_submit"), [](double a, double b) { return a / b; });
    const auto& same = get(c, k + "same_pixels");
    bool all_same = !same.empty() && std::all_of(same.begin(), same.end(), [](double v) { return v == 1; });
    bool met = !ratio.empty() && median(ratio) <= 1.2;
    row({std::string(mode) == "raw" ? "on `_gl` directly" : "stock bootstrap's WebGL context",
         stat(get(c, k + "js_frame"), 3, 1e-6), stat(get(c, k + "cpp_frame"), 3, 1e-6), stat(ratio, 2) + "×",
         "≤ 1.2×", ratio.empty() ? "" : verdict(met), stat(submit, 2) + "×",
         same.empty() ? "n/a" : (all_same ? "yes" : "**no**")});
  }

  printf("\n### Resident memory (MiB; the process holds the JVM and Mesa too)\n\n");
  header({"bootstrap", "resident after boot", "added by the boot", "added by 1,000 frames of the scene",
          "added by the next 1,000"});
  for (const char* mode : {"raw", "stock"}) {
    std::string k = std::string("scene.") + mode + ".";
    row({std::string(mode) == "raw" ? "scene on `_gl` directly" : "scene through the stock bootstrap",
         stat(get(c, k + "resident_booted_kib"), 1, 1.0 / 1024), stat(get(c, k + "boot_kib"), 1, 1.0 / 1024),
         stat(get(c, k + "frames_kib"), 1, 1.0 / 1024), stat(get(c, k + "more_frames_kib"), 1, 1.0 / 1024)});
  }
  row({"empty bootstrap, no frames", stat(get(c, "boot.empty.resident_kib"), 1, 1.0 / 1024),
       stat(get(c, "boot.empty.boot_kib"), 1, 1.0 / 1024), "", ""});
  row({"stock bootstrap, no game, no frames", stat(get(c, "boot.stock.resident_kib"), 1, 1.0 / 1024),
       stat(get(c, "boot.stock.boot_kib"), 1, 1.0 / 1024), "", ""});
  row({"bare engine, JVM and Mesa loaded", "", stat(get(c, "bare.boot_kib"), 1, 1.0 / 1024), "", ""});
  row({"bare engine alone", "", stat(get(c, "alone.boot_kib"), 1, 1.0 / 1024), "", ""});

  if (!c.failures.empty()) {
    printf("\nWorkers that failed (their rows are n/a or short):");
    for (const std::string& f : c.failures) printf(" '%s'", f.c_str());
    printf("\n");
  }
}

int drive(bool quick) {
  Collected c;
  bool stock = access(VORNIX_STOCK_BOOTSTRAP, R_OK) == 0;
  int boot_runs = quick ? 2 : 9;
  int call_processes = quick ? 1 : 3, call_rounds = quick ? 2 : 7;
  int scene_processes = quick ? 1 : 2, scene_rounds = quick ? 3 : 10;
  for (int i = 0; i < boot_runs; ++i) {
    fprintf(stderr, "vornix-bench: boot %d/%d\n", i + 1, boot_runs);
    run_worker({"bare-boot", "stack"}, c);
    run_worker({"bare-boot", "alone"}, c);
    run_worker({"boot", "empty"}, c);
    if (stock) run_worker({"boot", "stock"}, c);
  }
  for (int i = 0; i < call_processes; ++i) {
    fprintf(stderr, "vornix-bench: calls %d/%d\n", i + 1, call_processes);
    run_worker({"calls", std::to_string(call_rounds)}, c);
  }
  for (int i = 0; i < scene_processes; ++i) {
    fprintf(stderr, "vornix-bench: scene %d/%d\n", i + 1, scene_processes);
    run_worker({"scene", "raw", std::to_string(scene_rounds)}, c);
    if (stock) run_worker({"scene", "stock", std::to_string(scene_rounds)}, c);
  }
  print_table(c, call_processes * call_rounds);
  return c.failures.empty() ? 0 : 1;
}

}  // namespace
}  // namespace vxbench

namespace {

struct WorkerCall {
  int argc;
  char** argv;
  int status;
};

void* run_worker_thread(void* data) {
  using namespace vxbench;
  auto* call = static_cast<WorkerCall*>(data);
  int argc = call->argc;
  char** argv = call->argv;
  std::string worker = argv[2];
  auto arg = [&](int i, const char* fallback) { return argc > i ? std::string(argv[i]) : std::string(fallback); };
  if (worker == "bare-boot") {
    call->status = bare_boot_worker(arg(3, "stack"));
  } else if (worker == "boot") {
    call->status = boot_worker(arg(3, "empty"));
  } else if (worker == "calls") {
    call->status = calls_worker(std::stoi(arg(3, "5")));
  } else if (worker == "scene") {
    call->status = scene_worker(arg(3, "raw"), std::stoi(arg(4, "5")));
  } else {
    fprintf(stderr, "vornix-bench: unknown worker %s\n", worker.c_str());
    call->status = 2;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vxbench;
  if (argc >= 3 && strcmp(argv[1], "--worker") == 0) {
    // A worker runs on a thread of its own, as an app's render thread is
    // one that the JVM did not start on, with the stack size of one.
    WorkerCall call{argc, argv, 1};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 8u << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, run_worker_thread, &call) != 0) {
      perror("pthread_create");
      return 1;
    }
    pthread_join(thread, nullptr);
    return call.status;
  }
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      fprintf(stderr, "usage: vornix-bench [--quick]\n");
      return 2;
    }
  }
  return drive(quick);
}
