// The JNI entry points: load hook, start-up statement, surface and frames.
#include <cstdlib>
#include <cstring>

#include "gl/gl.h"
#include "host/globals.h"
#include "host/settings.h"
#include "script/debugger.h"
#include "script/js.h"
#include "services/services.h"

char m_file[64] = "_file='index.js';";
JS* js = nullptr;
int32_t screenwidth = 0;
int32_t screenheight = 0;
uint8_t app_was_inited = 0;

VX_EXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return -1;
  return JNI_VERSION_1_6;
}

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onSetFile(JNIEnv* env, jobject, jstring statement) {
  vx::log("JNI onSetFile");
  if (statement == nullptr) return;
  const char* text = env->GetStringUTFChars(statement, nullptr);
  if (text == nullptr) {
    env->ExceptionClear();
    return;
  }
  // A statement longer than 63 bytes would not run whole: refuse it and keep
  // the previous one rather than run a cut-off text.
  size_t length = strlen(text);
  if (length < sizeof(m_file)) {
    memcpy(m_file, text, length + 1);
  } else {
    vx::log("JNI onSetFile: statement of %zu bytes refused (at most 63)", length);
  }
  env->ReleaseStringUTFChars(statement, text);
}

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onSurfaceChanged(JNIEnv* env, jobject, jint width, jint height) {
  vx::log("JNI onSurfaceChanged");
  vx::EntryCall call(env);
  if (!app_was_inited) {
    // The engine takes its ArrayBuffer allocator when the isolate is made.
    // Neither is ever deleted: the allocator, the engine host with its
    // isolate and context (and the engine's platform) live as long as the
    // process. Java never announces an end, and every later surface report
    // and frame needs the same script world.
    // The settings come first: the engine takes its flags and heap size
    // when it starts.
    uint64_t device_memory = vx::read_engine_settings().device_memory;
    MallocArrayBufferAllocator* allocator =
        device_memory > 0 ? new vx::CappedArrayBufferAllocator(device_memory) : new MallocArrayBufferAllocator();
    js = new JS(allocator);
    vx::start_inspector(*js, vx::engine_settings().inspect);
    memset(gamepadvalues, 0, sizeof(gamepadvalues));
  }
  screenwidth = width;
  screenheight = height;
  vx::forget_attribute_pointers();
  if (app_was_inited) return;

  js->run_javascript(m_file, m_file);

  // The host answers an asset it cannot read with an empty array, so a count
  // of 0 is all there is to tell a missing bootstrap by: an empty
  // "vornix.js" counts as missing and the fallback path is tried.
  char* bootstrap = nullptr;
  if (vx::readAsset("vornix.js", &bootstrap) == 0) {
    free(bootstrap);
    vx::readAsset("/Sys/vornix.js", &bootstrap);
  }
  vx::RunResult returned = js->run_javascript(bootstrap != nullptr ? bootstrap : "", "vornix.js");
  vx::log("HTML5 bootloader returned: %s", returned.text());
  free(bootstrap);

  {
    v8::Isolate::Scope isolate_scope(js->isolate);
    v8::HandleScope handle_scope(js->isolate);
    v8::Local<v8::Value> size[2] = {v8::Integer::New(js->isolate, width), v8::Integer::New(js->isolate, height)};
    js->callFunction("_documentLoaded", 2, size);
  }
  js->run_engine_tasks();
  app_was_inited = 1;
}

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onDrawFrame(JNIEnv* env, jobject) {
  // Before the first surface report there is no engine: nothing to run.
  if (js == nullptr) return;
  vx::EntryCall call(env);
  js->callFunction("_GLDrawFrame", 0, nullptr);
  js->run_engine_tasks();
}
