// _utils.loadStringAsset, _utils.loadBinaryAsset and _utils.execScript.
#include <cstdlib>
#include <memory>

#include "host/app.h"
#include "script/js.h"
#include "script/natives.h"
#include "services/services.h"

void __utils_loadStringAsset(const vx::Args& args) {
  vx::Utf8Arg name(args, 0);
  if (!name) return;
  char* content = nullptr;
  vx::readAsset(name.get(), &content);
  vx::log("Loaded string asset '%s'", name.get());
  vx::set_string(args, content != nullptr ? content : "");
  free(content);
}

// The asset's bytes as an ArrayBuffer, which takes over the buffer read; an
// empty one for an asset that is missing or empty.
void __utils_loadBinaryAsset(const vx::Args& args) {
  vx::Utf8Arg name(args, 0);
  if (!name) return;
  char* content = nullptr;
  int count = vx::readAsset(name.get(), &content);
  vx::log("Loaded binary asset '%s' (%d bytes)", name.get(), count);
  std::unique_ptr<v8::BackingStore> store = v8::ArrayBuffer::NewBackingStore(
      content, static_cast<size_t>(count), [](void* data, size_t, void*) { free(data); }, nullptr);
  args.GetReturnValue().Set(v8::ArrayBuffer::New(args.GetIsolate(), std::move(store)));
}

void __utils_execScript(const vx::Args& args) {
  vx::Utf8Arg source(args, 0);
  if (!source) return;
  vx::Utf8Arg name(args, 1);
  if (!name) return;
  js->run_javascript(source.get(), name.get());
  vx::log("Executed JS");
}
