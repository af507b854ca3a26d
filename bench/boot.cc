// Boot: the library's first surface report, split into its phases by the
// boot probes and the time stamps of its log lines; and a bare engine's
// boot in a process of its own.
#include <libplatform/libplatform.h>
#include <v8.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "samples.h"
#include "stack.h"
#include "workers.h"

namespace vxbench {

namespace {
using samples::Boot;

// Only a line that starts with the prefix counts, and the first such line wins. A missing line
// ends the process, so callers need no check for a failed lookup. They subtract the result from
// now_ns() readings, so the log must be stamped on the same clock.
double stamp_of(const std::vector<LogStamp>& log, const char* prefix) {
  for (const LogStamp& line : log)
    if (line.message.rfind(prefix, 0) == 0) return line.time_ns;
  fprintf(stderr, "vornix-bench: the boot wrote no line \"%s\"\n", prefix);
  exit(1);
}
}  // namespace

// Boots once and cuts the time at probes and log lines. Each phase starts where the one before it
// ended, so the eight phases from call to loaded add up to total; a new cut must keep that chain.
int boot_worker(const std::string& bootstrap) {
  Stack stack;
  if (bootstrap == "stock") {
    stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
    stack.put_asset("index.js", "");
  } else if (bootstrap == "stock-webgl") {
    // The page's code is compiled on first use: the least a WebGL game
    // makes it compile is the document and a context.
    stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
    stack.put_asset("index.js", "document.body.appendChild(document.createElement('canvas')).getContext('webgl');");
  } else {
    // Any other name boots with an empty bootstrap, which leaves the library's own cost.
    stack.put_asset("vornix.js", "");
  }
  // Read after the Stack and its assets exist, so boot_kib leaves their memory out.
  long resident_before = resident_kib();
  // Recording must be on before surface_changed, or stamp_of finds none of its lines.
  stack.record_log(true);
  InstructionCounter counter;
  // The counter is read outside the two clock readings, so its own cost stays out of the timed
  // span.
  long long counted_start = counter.read();
  double start = now_ns();
  stack.surface_changed(kSurfaceWidth, kSurfaceHeight);
  double end = now_ns();
  long long counted_end = counter.read();
  stack.record_log(false);
  long resident_after = resident_kib();
  std::vector<LogStamp> log = stack.take_log();
  std::string error = stack.last_error();
  // A bootstrap error is printed but does not stop the samples.
  if (!error.empty())
    fprintf(stderr, "vornix-bench: the %s bootstrap reported: %s\n", bootstrap.c_str(), error.c_str());

  const BootProbes& probes = boot_probes();
  // Zero marks a probe that did not fire; a difference taken from it would be no duration.
  if (probes.engine_initialised == 0 || probes.isolate_created == 0 || probes.context_created == 0) {
    fprintf(stderr, "vornix-bench: the boot probes saw no engine start (is the library linked to libnode?)\n");
    return 1;
  }
  double entered = stamp_of(log, "JNI onSurfaceChanged");
  double statement_done = stamp_of(log, "readAsset vornix.js");
  double bootstrap_done = stamp_of(log, "HTML5 bootloader returned");
  auto emit = [&](Boot measure, double value) { samples::emit(samples::boot(bootstrap, measure), value); };
  emit(Boot::call, entered - start);
  emit(Boot::engine, probes.engine_initialised - entered);
  emit(Boot::isolate, probes.isolate_created - probes.engine_initialised);
  emit(Boot::registration, probes.context_requested - probes.isolate_created);
  emit(Boot::context, probes.context_created - probes.context_requested);
  emit(Boot::statement, statement_done - probes.context_created);
  emit(Boot::bootstrap, bootstrap_done - statement_done);
  emit(Boot::loaded, end - bootstrap_done);
  emit(Boot::total, end - start);
  if (counter.available()) emit(Boot::total_instructions, static_cast<double>(counted_end - counted_start));
  // The probes hold running counts, so each later phase subtracts the one before: counts of 5, 7
  // and 10 million give 5, 2 and 3 million.
  if (probes.context_instructions > 0) {
    emit(Boot::isolate_instructions, static_cast<double>(probes.isolate_instructions));
    emit(Boot::registration_instructions,
         static_cast<double>(probes.registration_instructions - probes.isolate_instructions));
    emit(Boot::context_instructions,
         static_cast<double>(probes.context_instructions - probes.registration_instructions));
  }
  emit(Boot::resident_kib, static_cast<double>(resident_after));
  emit(Boot::boot_kib, static_cast<double>(resident_after - resident_before));
  return 0;
}

// Times the engine's start without the library, under the same measure names where the phases
// match. V8 can be initialised only once in a process, so each call needs a fresh one.
int bare_boot_worker(const std::string& setting) {
  // In the app's setting the JVM runs and Mesa is loaded, as when the
  // library boots; alone, the process holds the engine only.
  std::unique_ptr<Stack> stack;
  // Held to the end of the function, so the JVM stays up through every measurement. Any other
  // setting leaves the pointer null.
  if (setting == "stack") stack.reset(new Stack());
  auto emit = [&](Boot measure, double value) { samples::emit(samples::bare_boot(setting, measure), value); };
  long resident_before = resident_kib();
  InstructionCounter counter;
  long long counted_start = counter.read();
  double start = now_ns();
  // V8 needs its platform before Initialize, and both before the first isolate. It gets a bare
  // pointer here; the unique_ptr keeps ownership.
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  v8::V8::Initialize();
  double engine = now_ns();
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator.get();
  v8::Isolate* isolate = v8::Isolate::New(params);
  double isolate_done = now_ns();
  {
    // The isolate must be entered and a handle scope open before a Local can be made.
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    double context_done = now_ns();
    // Both readings come before the check and the printing, which therefore cost the samples
    // nothing.
    long long counted_end = counter.read();
    if (context.IsEmpty()) {
      fprintf(stderr, "vornix-bench: the bare engine made no context\n");
      return 1;
    }
    emit(Boot::engine, engine - start);
    emit(Boot::isolate, isolate_done - engine);
    emit(Boot::context, context_done - isolate_done);
    emit(Boot::total, context_done - start);
    if (counter.available()) emit(Boot::total_instructions, static_cast<double>(counted_end - counted_start));
    const BootProbes& probes = boot_probes();
    if (probes.context_instructions > 0) {
      emit(Boot::isolate_instructions, static_cast<double>(probes.isolate_instructions));
      // Subtracting the registration count leaves out what ran between the isolate and the
      // context.
      emit(Boot::context_instructions,
           static_cast<double>(probes.context_instructions - probes.registration_instructions));
    }
    // Read before the script below, so memory taken by its compile and run is not included.
    emit(Boot::boot_kib, static_cast<double>(resident_kib() - resident_before));
    // The library's boot runs scripts (the start-up statement, the
    // bootstrap); the engine's first compile and run costs more than any
    // after it. Not part of the bare boot's total.
    double script_start = now_ns();
    // Compile and Run need an entered context; entering it falls inside the timed span.
    v8::Context::Scope context_scope(context);
    v8::Local<v8::String> empty = v8::String::Empty(isolate);
    v8::Local<v8::Script> script;
    v8::Local<v8::Value> result;
    // A failed compile leaves script empty, and the short circuit then keeps Run from being called
    // on it.
    if (!v8::Script::Compile(context, empty).ToLocal(&script) || !script->Run(context).ToLocal(&result)) {
      fprintf(stderr, "vornix-bench: the bare engine ran no script\n");
      return 1;
    }
    emit(Boot::first_script, now_ns() - script_start);
  }
  return 0;
}

}  // namespace vxbench
