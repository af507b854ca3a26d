// Promise rejections that no handler took: the engine tells each one as it
// happens (and again when a handler comes later); they wait here until the
// page takes them with _utils.takeUnhandledRejections.
#include <cstddef>
#include <string>
#include <vector>

#include "host/app.h"
#include "script/js.h"
#include "script/natives.h"
#include "script/stops.h"

namespace {

struct Rejection {
  v8::Global<v8::Promise> promise;
  v8::Global<v8::Value> reason;
  // Where the promise was rejected, for a reason that carries no stack of its
  // own (an Error has its own): "    at ..." lines, empty when no script ran.
  std::string stack;
};

// A reason whose own stack tells where it came from.
bool carries_a_stack(v8::Local<v8::Value> reason) { return reason->IsNativeError(); }

constexpr int kMostRejectionFrames = 16;

// A script that rejects in a loop while nobody takes them must not grow
// this without bound: past the limit the oldest are dropped.
// Like the engine host, the list lives as long as the process: no
// destructor runs at exit.
constexpr size_t kMostKept = 256;
std::vector<Rejection>& pending = *new std::vector<Rejection>();

void on_promise_reject(v8::PromiseRejectMessage message) {
  v8::Local<v8::Promise> promise = message.GetPromise();
  v8::Isolate* isolate = promise->GetIsolate();
  switch (message.GetEvent()) {
    case v8::kPromiseRejectWithNoHandler: {
      if (pending.size() >= kMostKept) pending.erase(pending.begin());
      Rejection rejection;
      rejection.promise.Reset(isolate, promise);
      rejection.reason.Reset(isolate, message.GetValue());
      // The engine tells of the rejection while the rejecting script still
      // runs: its stack is the place of the rejection.
      if (!carries_a_stack(message.GetValue()))
        rejection.stack = vx::current_stack(isolate, kMostRejectionFrames, nullptr, nullptr);
      pending.push_back(std::move(rejection));
      break;
    }
    case v8::kPromiseHandlerAddedAfterReject:
      for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].promise == promise) {
          pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
      break;
    default: break;
  }
}

}  // namespace

namespace vx {

void track_unhandled_rejections(v8::Isolate* isolate) {
  pending.clear();
  isolate->SetPromiseRejectCallback(on_promise_reject);
}

}  // namespace vx

// [[promise, reason, stack], ...] of the rejections no handler took since the
// last call, oldest first; the list is then empty. The stack ("    at ..."
// lines of where the promise was rejected) is there for a reason that is no
// Error, when a script was running; undefined otherwise.
void __utils_takeUnhandledRejections(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> list = v8::Array::New(isolate, static_cast<int>(pending.size()));
  std::vector<Rejection> taken;
  taken.swap(pending);
  for (size_t i = 0; i < taken.size(); ++i) {
    v8::Local<v8::Value> stack = v8::Undefined(isolate);
    if (!taken[i].stack.empty()) {
      v8::Local<v8::String> text;
      if (!v8::String::NewFromUtf8(isolate, taken[i].stack.c_str(), v8::NewStringType::kNormal,
                                   static_cast<int>(taken[i].stack.size()))
               .ToLocal(&text))
        return;
      stack = text;
    }
    v8::Local<v8::Value> entry[3] = {taken[i].promise.Get(isolate), taken[i].reason.Get(isolate), stack};
    if (list->Set(context, static_cast<uint32_t>(i), v8::Array::New(isolate, entry, 3)).IsNothing()) return;
  }
  args.GetReturnValue().Set(list);
}
