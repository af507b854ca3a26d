// The benchmark's own engine in the library's process: a second isolate and
// context whose namespaces have the exact shape of the library's (the same
// members in the same order), with an empty native function behind every
// function member. The same loop text run here costs what the engine takes
// to call a native function, and nothing else: the floor of any binding.
// With fast twins, the members that have a fast twin in the library get an
// empty one of the same signature: the floor of the fast path.
#pragma once

#include <v8.h>

#include <map>
#include <memory>
#include <string>

namespace vxbench {

class MirrorEngine {
 public:
  // `shape`: lines "namespace name f" or "namespace name n value". The engine
  // must already be initialised (the library does that when it boots).
  MirrorEngine(const std::string& shape, const std::string& script, bool fast_twins = false);
  // Runs __run(task, count) and gives the time it took, in nanoseconds.
  double run(int task, int count);

 private:
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator_;
  v8::Isolate* isolate_ = nullptr;
  v8::Global<v8::Context> context_;
  v8::Global<v8::Function> run_;
};

// Empty fast twins by "namespace.member", one for each member that has a
// fast twin in the library, with that twin's signature.
const std::map<std::string, const v8::CFunction*>& empty_fast_twins();

// Aborts with the exception's text when a script threw.
void fail_on_exception(v8::Isolate* isolate, v8::TryCatch& try_catch, const char* what);

}  // namespace vxbench
