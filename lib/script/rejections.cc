// Promise rejections that no handler took: the engine tells each one as it
// happens (and again when a handler comes later); they wait here until the
// page takes them with _utils.takeUnhandledRejections.
#include <cstddef>
#include <vector>

#include "host/app.h"
#include "script/js.h"
#include "script/natives.h"

namespace {

struct Rejection {
  v8::Global<v8::Promise> promise;
  v8::Global<v8::Value> reason;
};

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
    default:
      break;
  }
}

}  // namespace

namespace vx {

void track_unhandled_rejections(v8::Isolate* isolate) {
  pending.clear();
  isolate->SetPromiseRejectCallback(on_promise_reject);
}

}  // namespace vx

// [[promise, reason], ...] of the rejections no handler took since the last
// call, oldest first; the list is then empty.
void __utils_takeUnhandledRejections(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> list = v8::Array::New(isolate, static_cast<int>(pending.size()));
  std::vector<Rejection> taken;
  taken.swap(pending);
  for (size_t i = 0; i < taken.size(); ++i) {
    v8::Local<v8::Value> pair[2] = {taken[i].promise.Get(isolate), taken[i].reason.Get(isolate)};
    if (list->Set(context, static_cast<uint32_t>(i), v8::Array::New(isolate, pair, 2)).IsNothing()) return;
  }
  args.GetReturnValue().Set(list);
}
