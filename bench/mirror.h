// The benchmark's own engine in the library's process: a second isolate and
// context whose namespaces have the exact shape of the library's (the same
// members in the same order), with an empty native function behind every
// function member. The same loop text run here costs what the engine takes
// to call a native function, and nothing else: the floor of any binding.
#pragma once

#include <v8.h>

#include <memory>
#include <string>

namespace vxbench {

class MirrorEngine {
 public:
  // `shape`: lines "namespace name f" or "namespace name n value". The engine
  // must already be initialised (the library does that when it boots).
  MirrorEngine(const std::string& shape, const std::string& script);
  // Runs __run(task, count) and gives the time it took, in nanoseconds.
  double run(int task, int count);

 private:
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator_;
  v8::Isolate* isolate_ = nullptr;
  v8::Global<v8::Context> context_;
  v8::Global<v8::Function> run_;
};

// Aborts with the exception's text when a script threw.
void fail_on_exception(v8::Isolate* isolate, v8::TryCatch& try_catch, const char* what);

}  // namespace vxbench
