// The engine host: one isolate, one context, the script-visible namespaces.
#pragma once

#include <v8.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

// Backs every ArrayBuffer that scripts create with the process heap.
class MallocArrayBufferAllocator : public v8::ArrayBuffer::Allocator {
 public:
  ~MallocArrayBufferAllocator() override {}
  void* Allocate(size_t length) override { return calloc(length, 1); }
  void* AllocateUninitialized(size_t length) override { return malloc(length); }
  void Free(void* data, size_t) override { free(data); }
};

namespace vx {

// The ArrayBuffer allocator of a device with `capacity` bytes of memory:
// MallocArrayBufferAllocator's blocks, refused (null, which the engine
// turns into a RangeError) where the live buffers together would pass the
// capacity, as a device's heap refuses what it does not have.
class CappedArrayBufferAllocator : public MallocArrayBufferAllocator {
 public:
  explicit CappedArrayBufferAllocator(uint64_t capacity) : capacity_(capacity) {}
  void* Allocate(size_t length) override {
    return take(length) ? give_back_if_null(calloc(length, 1), length) : nullptr;
  }
  void* AllocateUninitialized(size_t length) override {
    return take(length) ? give_back_if_null(malloc(length), length) : nullptr;
  }
  void Free(void* data, size_t length) override {
    free(data);
    live_.fetch_sub(length);
  }

 private:
  bool take(size_t length) {
    uint64_t before = live_.fetch_add(length);
    if (before + length <= capacity_ && before + length >= before) return true;
    live_.fetch_sub(length);
    return false;
  }
  void* give_back_if_null(void* block, size_t length) {
    if (block == nullptr) live_.fetch_sub(length);
    return block;
  }
  uint64_t capacity_;
  std::atomic<uint64_t> live_{0};
};

// What a run gives its caller: the completion value's text, or a failure
// that the run has already reported.
class RunResult {
 public:
  static RunResult failed() { return RunResult(true, nullptr); }
  // `text`: a heap text (malloc) that the result takes over; null for a
  // completion value without a string form.
  static RunResult completed(char* text) { return RunResult(false, text); }
  RunResult(RunResult&& other) noexcept : failed_(other.failed_), text_(other.text_) { other.text_ = nullptr; }
  RunResult& operator=(RunResult&&) = delete;
  ~RunResult() { free(text_); }

  bool ok() const { return !failed_; }
  // The text the boot logs: the completion value's string form, "(no
  // string form)" for a value without one, "(error)" after a failure.
  const char* text() const {
    if (failed_) return "(error)";
    return text_ != nullptr ? text_ : "(no string form)";
  }

 private:
  RunResult(bool failed, char* text) : failed_(failed), text_(text) {}
  bool failed_;
  char* text_;
};

}  // namespace vx

class JS {
 public:
  v8::Persistent<v8::Context> context;
  v8::Isolate* isolate;

  // Creates the isolate over `allocator`, the namespaces and the context.
  // The engine takes its ArrayBuffer allocator when the isolate is made.
  explicit JS(v8::ArrayBuffer::Allocator* allocator);

  // Compiles and runs `source` under the script name `name`. A script that
  // does not compile or throws is reported (a log line and the host's error
  // method) and gives a failed result.
  vx::RunResult run_javascript(const char* source, const char* name);

  // Calls the global function `name` with `argc` values made in the
  // caller's handle scope; a global that is not a function is skipped.
  void callFunction(const char* name, int argc, v8::Local<v8::Value>* argv);

  // Runs the tasks the engine has posted for the isolate (finalization
  // callbacks, the ends of WebAssembly compiles, its own housekeeping), then
  // the microtasks they queued. A script error in one is reported like a
  // failed call. Called where an entry call's own script work is done.
  void run_engine_tasks();

  // Everything a service needs entered, in the order the engine wants.
  class Entered {
   public:
    explicit Entered(JS& host);
    v8::Local<v8::Context> context() const { return context_; }
    bool ok() const { return !context_.IsEmpty(); }

   private:
    v8::Isolate::Scope isolate_scope_;
    v8::HandleScope handle_scope_;
    v8::Local<v8::Context> context_;
    std::optional<v8::Context::Scope> context_scope_;  // only with a context
  };
};

namespace vx {
// From now on the engine's promise rejections that no handler takes are
// kept for _utils.takeUnhandledRejections.
void track_unhandled_rejections(v8::Isolate* isolate);
}  // namespace vx

// Gives the engine a stack limit that fits the calling thread, so deep
// recursion ends in a RangeError on any thread, however small its stack.
void fit_stack_limit_to_current_thread(v8::Isolate* isolate);
