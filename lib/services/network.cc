// The page's network: _utils.netOnline, netRequest, netSocketOpen,
// netSocketSend, netSocketClose, netCancel and netPoll.
//
// The host does the I/O, on threads of its own; the page decides what a
// request holds and what each event means. The library only carries, in
// both directions, and never waits: every call returns at once, and what
// the host has finished comes back when the page asks (netPoll, once a
// frame), so script runs only on the render thread, inside entry calls.
// Each method is optional (services/host_methods.def): without it a call
// answers absent, false or undefined, and the page says it has no network.
#include <climits>
#include <cstdlib>
#include <memory>

#include "script/natives.h"
#include "services/services.h"

using vx::Args;
using vx::HostMethod;
using vx::LocalRef;
using vx::TextArg;

namespace {

// The bytes of an ArrayBuffer or of a view's own range as a Java array;
// null for any other value (no bytes to send) and when the array cannot be
// made (*failed is then set).
LocalRef<jbyteArray> java_bytes(v8::Local<v8::Value> value, bool* failed) {
  *failed = false;
  void* data = nullptr;
  size_t length = 0;
  if (value->IsArrayBufferView()) {
    v8::Local<v8::ArrayBufferView> view = value.As<v8::ArrayBufferView>();
    length = view->ByteLength();
    data = vx::view_data(view);
  } else if (value->IsArrayBuffer()) {
    v8::Local<v8::ArrayBuffer> buffer = value.As<v8::ArrayBuffer>();
    length = buffer->ByteLength();
    data = vx::buffer_data(buffer);
  } else {
    return LocalRef<jbyteArray>();
  }
  if (length > static_cast<size_t>(INT_MAX)) {
    vx::log("network: %zu bytes are more than a Java array holds", length);
    *failed = true;
    return LocalRef<jbyteArray>();
  }
  LocalRef<jbyteArray> bytes(jnienv->NewByteArray(static_cast<jsize>(length)));
  if (!bytes) {
    vx::host_failed("NewByteArray");
    *failed = true;
    return LocalRef<jbyteArray>();
  }
  if (length > 0 && data != nullptr)
    jnienv->SetByteArrayRegion(bytes.get(), 0, static_cast<jsize>(length), static_cast<jbyte*>(data));
  return bytes;
}

}  // namespace

// Whether the host is online as far as it knows; undefined when the host
// has no network at all.
void __utils_netOnline(const Args& args) {
  if (!vx::host_has(HostMethod::netOnline)) return;
  vx::set_boolean(args, vx::call_host<HostMethod::netOnline>() != JNI_FALSE);
}

// netRequest(id, method, url, headers, body, timeoutMillis, mostBodyBytes,
// followRedirects): true when the host took the request, and will then tell
// of its end through netPoll.
void __utils_netRequest(const Args& args) {
  vx::set_boolean(args, false);
  jint id = vx::int32_arg(args, 0);
  TextArg method(args, 1);
  if (!method) return;
  TextArg url(args, 2);
  if (!url) return;
  TextArg headers(args, 3);
  if (!headers) return;
  jint timeout_millis = vx::int32_arg(args, 5);
  jint most_body_bytes = vx::int32_arg(args, 6);
  jboolean follow = vx::boolean_arg(args, 7) ? JNI_TRUE : JNI_FALSE;
  if (!vx::host_has(HostMethod::netRequest)) return;
  bool failed = false;
  LocalRef<jbyteArray> body = java_bytes(args[4], &failed);
  if (failed) return;
  LocalRef<jstring> java_method = method.to_java();
  LocalRef<jstring> java_url = url.to_java();
  LocalRef<jstring> java_headers = headers.to_java();
  if (!java_method || !java_url || !java_headers) return;
  jboolean taken = vx::call_host<HostMethod::netRequest>(id, java_method.get(), java_url.get(), java_headers.get(),
                                                         body.get(), timeout_millis, most_body_bytes, follow);
  vx::set_boolean(args, taken != JNI_FALSE);
}

// netSocketOpen(id, url, protocols): true when the host is opening it.
void __utils_netSocketOpen(const Args& args) {
  vx::set_boolean(args, false);
  jint id = vx::int32_arg(args, 0);
  TextArg url(args, 1);
  if (!url) return;
  TextArg protocols(args, 2);
  if (!protocols) return;
  LocalRef<jstring> java_url = url.to_java();
  LocalRef<jstring> java_protocols = protocols.to_java();
  if (!java_url || !java_protocols) return;
  vx::set_boolean(args,
                  vx::call_host<HostMethod::netSocketOpen>(id, java_url.get(), java_protocols.get()) != JNI_FALSE);
}

// netSocketSend(id, bytes, isText): true when the host queued the message.
// A text goes as its UTF-8 bytes, which the page makes.
void __utils_netSocketSend(const Args& args) {
  vx::set_boolean(args, false);
  jint id = vx::int32_arg(args, 0);
  jboolean text = vx::boolean_arg(args, 2) ? JNI_TRUE : JNI_FALSE;
  if (!vx::host_has(HostMethod::netSocketSend)) return;
  bool failed = false;
  LocalRef<jbyteArray> data = java_bytes(args[1], &failed);
  if (failed || !data) return;
  vx::set_boolean(args, vx::call_host<HostMethod::netSocketSend>(id, data.get(), text) != JNI_FALSE);
}

// netSocketClose(id, code, reason): the closing handshake begins.
void __utils_netSocketClose(const Args& args) {
  jint id = vx::int32_arg(args, 0);
  jint code = vx::int32_arg(args, 1);
  TextArg reason(args, 2);
  if (!reason) return;
  LocalRef<jstring> java_reason = reason.to_java();
  if (!java_reason) return;
  vx::call_host<HostMethod::netSocketClose>(id, code, java_reason.get());
}

// netCancel(id): a request or socket ends now; the host tells nothing more of it.
void __utils_netCancel(const Args& args) {
  jint id = vx::int32_arg(args, 0);
  vx::call_host<HostMethod::netCancel>(id);
}

// What the host finished since the last call, as one ArrayBuffer of event
// records (the host bounds its size); undefined when there is nothing.
void __utils_netPoll(const Args& args) {
  LocalRef<jbyteArray> batch = vx::call_host<HostMethod::netPoll>();
  if (!batch) return;
  jsize length = jnienv->GetArrayLength(batch.get());
  if (length <= 0) return;
  void* bytes = malloc(static_cast<size_t>(length));
  if (bytes == nullptr) {
    vx::log("network: no memory for %d bytes of network events; they are lost", static_cast<int>(length));
    return;
  }
  jnienv->GetByteArrayRegion(batch.get(), 0, length, static_cast<jbyte*>(bytes));
  std::unique_ptr<v8::BackingStore> store = v8::ArrayBuffer::NewBackingStore(
      bytes, static_cast<size_t>(length), [](void* data, size_t, void*) { free(data); }, nullptr);
  args.GetReturnValue().Set(v8::ArrayBuffer::New(args.GetIsolate(), std::move(store)));
}
