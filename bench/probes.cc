// Boot probes: this executable exports its own definitions of three engine
// functions that libvornix calls while it boots. The dynamic linker binds
// the library's calls to these (the executable comes first in the lookup
// order); each notes the time and forwards to the engine's own function.
// That splits the library's boot from outside, without touching the library.
#include <dlfcn.h>
#include <v8.h>

#include <cstdio>
#include <cstdlib>

#include "stack.h"

namespace {

void* engine_function(const char* symbol) {
  void* f = dlsym(RTLD_NEXT, symbol);
  if (f == nullptr) {
    fprintf(stderr, "vornix-bench: engine function %s not found\n", symbol);
    abort();
  }
  return f;
}

void stamp_once(double& slot) {
  if (slot == 0) slot = vxbench::now_ns();
}

// Opened on the booting thread when the engine is initialised.
vxbench::InstructionCounter* boot_counter = nullptr;
long long counted(long long& slot) {
  if (slot == 0 && boot_counter != nullptr) slot = boot_counter->read();
  return slot;
}

}  // namespace

namespace v8 {

bool V8::Initialize(int build_config) {
  static auto engine = reinterpret_cast<bool (*)(int)>(engine_function("_ZN2v82V810InitializeEi"));
  bool done = engine(build_config);
  stamp_once(vxbench::boot_probes().engine_initialised);
  if (boot_counter == nullptr) boot_counter = new vxbench::InstructionCounter();
  return done;
}

Isolate* Isolate::New(const Isolate::CreateParams& params) {
  static auto engine = reinterpret_cast<Isolate* (*)(const Isolate::CreateParams&)>(
      engine_function("_ZN2v87Isolate3NewERKNS0_12CreateParamsE"));
  Isolate* isolate = engine(params);
  stamp_once(vxbench::boot_probes().isolate_created);
  counted(vxbench::boot_probes().isolate_instructions);
  return isolate;
}

Local<Context> Context::New(Isolate* isolate, ExtensionConfiguration* extensions,
                            MaybeLocal<ObjectTemplate> global_template, MaybeLocal<Value> global_object,
                            DeserializeInternalFieldsCallback internal_fields_deserializer,
                            MicrotaskQueue* microtask_queue) {
  using Engine = Local<Context> (*)(Isolate*, ExtensionConfiguration*, MaybeLocal<ObjectTemplate>, MaybeLocal<Value>,
                                    DeserializeInternalFieldsCallback, MicrotaskQueue*);
  static auto engine = reinterpret_cast<Engine>(engine_function(
      "_ZN2v87Context3NewEPNS_7IsolateEPNS_22ExtensionConfigurationENS_10MaybeLocalINS_14ObjectTemplateEEENS5_"
      "INS_5ValueEEENS_33DeserializeInternalFieldsCallbackEPNS_14MicrotaskQueueE"));
  stamp_once(vxbench::boot_probes().context_requested);
  counted(vxbench::boot_probes().registration_instructions);
  Local<Context> context =
      engine(isolate, extensions, global_template, global_object, internal_fields_deserializer, microtask_queue);
  stamp_once(vxbench::boot_probes().context_created);
  counted(vxbench::boot_probes().context_instructions);
  return context;
}

}  // namespace v8
