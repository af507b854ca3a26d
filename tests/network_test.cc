// The page's network natives through the real JVM and the recording host:
// arguments reach the host's net* methods whole and in order, the host's
// answers and event batches come back, and a host that throws leaves
// nothing pending.
#include <jni.h>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Calls = std::vector<HostCall>;
using namespace std::string_literals;

namespace {

// One call from the page: the script, its result as text, and the full list of host calls it may
// cause. An empty list demands that the host is not reached.
struct NetCase {
  std::string code;
  std::string result;
  Calls calls;
};

// An exception thrown by the script comes back from eval as text starting with "throw:", so
// throwing cases fit the same table. Calls are compared exactly, so a case must not see those of
// the one before.
void run_cases(vxtest::Runtime& rt, const std::vector<NetCase>& cases) {
  for (const NetCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rt.eval(c.code), c.result);
    EXPECT_EQ(rt.host_calls(), c.calls);
  }
}

// The result is a local reference, which the caller has to delete.
jclass recording_host(JNIEnv* env) { return env->FindClass("net/halvo/vornix/test/RecordingHost"); }

// A failed ASSERT returns from this function alone, so the helpers still go on to delete their
// local references, which JNI allows while an exception is pending.
void check(JNIEnv* env) { ASSERT_FALSE(env->ExceptionCheck()); }

// Sets what the host answers to netRequest, netSocketOpen and netSocketSend. The setter is static,
// so this is set on the class and not on one host object.
void set_net_takes(JNIEnv* env, bool takes) {
  jclass host = recording_host(env);
  env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "setNetTakes", "(Z)V"), takes ? JNI_TRUE : JNI_FALSE);
  check(env);
  env->DeleteLocalRef(host);
}

// Sets the answer of netOnline, separately from whether requests are taken.
void set_net_online(JNIEnv* env, bool online) {
  jclass host = recording_host(env);
  env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "setNetOnline", "(Z)V"), online ? JNI_TRUE : JNI_FALSE);
  check(env);
  env->DeleteLocalRef(host);
}

// Adds one answer for a later netPoll; answers come out in the order they were queued. An empty
// string queues an answer of null, so this helper cannot queue an empty buffer.
void queue_batch(JNIEnv* env, const std::string& bytes) {
  jclass host = recording_host(env);
  jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
  // The bytes are copied into the Java array, so the caller's string need not outlive the call.
  // The size is passed along, so zero bytes inside a batch are kept.
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "queueNetBatch", "([B)V"), array);
  check(env);
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(host);
}

// The bytes of what netPoll answers, as "b,b,b", or its type when it is no buffer.
const char kPollBytes[] =
    "(function () { const b = _utils.netPoll(); "
    "return b instanceof ArrayBuffer ? 'bytes:' + Array.from(new Uint8Array(b)).join(',') : typeof b; })()";

}  // namespace

TEST_F(VornixTest, NetworkCallsReachTheHostWholeAndInOrder) {
  rt.boot_for_eval();
  // The recorded calls are text: numbers in decimal, flags as true or false, and bodies as
  // "bytes[n]:" plus one character per byte. Byte 255 is therefore expected as C3 BF, the UTF-8
  // form of U+00FF. Flags of 0 and 1 are converted to false and true, and the id '12' to 12. A
  // view sends its own range: offset 1 and length 2 over ABCD give BC.
  run_cases(
      rt,
      {
          {"_utils.netRequest(7, 'POST', 'http://127.0.0.1:9/x', 'content-type: application/json\\nx-a: 1', "
           "new Uint8Array([9, 1, 2, 3]).subarray(1), 5000, 1024, true)",
           "true",
           {{"netRequest", "7", "POST", "http://127.0.0.1:9/x", "content-type: application/json\nx-a: 1",
             "bytes[3]:\x01\x02\x03", "5000", "1024", "true"}}},
          // A view's own range only, from an offset into a larger buffer.
          {"_utils.netRequest(8, 'PUT', 'http://h/', '', new DataView(new Uint8Array([65, 66, 67, 68]).buffer, 1, 2), "
           "0, 0, false)",
           "true",
           {{"netRequest", "8", "PUT", "http://h/", "", "bytes[2]:BC", "0", "0", "false"}}},
          {"_utils.netRequest(9, 'GET', 'http://h/', '', new Uint8Array([65, 66]).buffer, 1, 2, 0)",
           "true",
           {{"netRequest", "9", "GET", "http://h/", "", "bytes[2]:AB", "1", "2", "false"}}},
          // No bytes: null, however the body is missing.
          {"_utils.netRequest(10, 'GET', 'http://h/', '', undefined, 1, 2, 1)",
           "true",
           {{"netRequest", "10", "GET", "http://h/", "", "null", "1", "2", "true"}}},
          {"_utils.netRequest(11, 'GET', 'http://h/', '', 'text is no body', 1, 2, 1)",
           "true",
           {{"netRequest", "11", "GET", "http://h/", "", "null", "1", "2", "true"}}},
          {"_utils.netRequest(12, 'GET', 'http://h/', '', new Uint8Array(0), 1, 2, 1)",
           "true",
           {{"netRequest", "12", "GET", "http://h/", "", "bytes[0]:", "1", "2", "true"}}},
          {"_utils.netSocketOpen(3, 'ws://127.0.0.1:9/', 'chat,v2')",
           "true",
           {{"netSocketOpen", "3", "ws://127.0.0.1:9/", "chat,v2"}}},
          {"_utils.netSocketSend(3, new Uint8Array([104, 105]), true)",
           "true",
           {{"netSocketSend", "3", "bytes[2]:hi", "true"}}},
          {"_utils.netSocketSend(3, new Uint8Array([0, 255]).buffer, false)",
           "true",
           {{"netSocketSend", "3", "bytes[2]:\x00\xc3\xbf"s, "false"}}},
          // A socket message is bytes: a text that is not made into bytes first goes nowhere.
          {"_utils.netSocketSend(3, 'hi', true)", "false", {}},
          {"_utils.netSocketClose(3, 4001, 'bye')", "undefined", {{"netSocketClose", "3", "4001", "bye"}}},
          {"_utils.netCancel(3)", "undefined", {{"netCancel", "3"}}},
          {"_utils.netCancel('12')", "undefined", {{"netCancel", "12"}}},
          {"_utils.netOnline()", "true", {{"netOnline"}}},
      });
}

// The false here is the host's own answer, as the recorded calls show; sending a plain string in
// the test above also gives false, but without any call.
TEST_F(VornixTest, NetworkAnswersAreTheHosts) {
  rt.boot_for_eval();
  // Both answers have to be set before the cases run, since the host gives them during the calls.
  set_net_takes(rt.env(), false);
  set_net_online(rt.env(), false);
  run_cases(rt, {
                    {"_utils.netRequest(1, 'GET', 'http://h/', '', null, 1, 2, true)",
                     "false",
                     {{"netRequest", "1", "GET", "http://h/", "", "null", "1", "2", "true"}}},
                    {"_utils.netSocketOpen(2, 'ws://h/', '')", "false", {{"netSocketOpen", "2", "ws://h/", ""}}},
                    {"_utils.netSocketSend(2, new Uint8Array(1), false)",
                     "false",
                     {{"netSocketSend", "2", "bytes[1]:\x00"s, "false"}}},
                    {"_utils.netOnline()", "false", {{"netOnline"}}},
                });
}

TEST_F(VornixTest, NetworkBatchesComeBackAsTheHostsBytes) {
  rt.boot_for_eval();
  // The length is given because the batch holds zero bytes. 0xFF and 0x80 are negative as Java
  // bytes and must still read as 255 and 128 in the page.
  queue_batch(rt.env(), std::string("\x01\x00\x00\x00\x07\xff\x80", 7));
  queue_batch(rt.env(), "");  // an answer of null
  queue_batch(rt.env(), "z");
  EXPECT_EQ(rt.eval(kPollBytes), "bytes:1,0,0,0,7,255,128");
  // The queued null uses up one poll and gives undefined; were it skipped, this poll would already
  // return the "z" batch.
  EXPECT_EQ(rt.eval(kPollBytes), "undefined");
  EXPECT_EQ(rt.eval(kPollBytes), "bytes:122");
  // The queue is now empty, which the page sees just as it sees a null answer.
  EXPECT_EQ(rt.eval(kPollBytes), "undefined");
  // Each batch is a buffer of its own, which the page may keep.
  queue_batch(rt.env(), "ab");
  queue_batch(rt.env(), "cd");
  // Both buffers are read after the second poll. If the two polls shared memory, the first would
  // have been overwritten and the text would be "cdcd".
  EXPECT_EQ(rt.eval("var first = _utils.netPoll(); var second = _utils.netPoll(); "
                    "String.fromCharCode(...new Uint8Array(first), ...new Uint8Array(second))"),
            "abcd");
}

// Covers the characters that JNI's modified UTF-8 writes differently from standard UTF-8: those
// beyond U+FFFF and the zero character.
TEST_F(VornixTest, NetworkTextsCrossWhole) {
  rt.boot_for_eval();
  rt.eval("_utils.netRequest(1, 'GET', 'http://h/\\u{1F600}\\u00e9', 'x-name: \\u00fc\\u0000z', null, 1, 2, true)");
  // Read as UTF-16, so the check compares the units of the Java strings directly.
  std::vector<std::vector<std::u16string>> calls = rt.host_calls_utf16();
  ASSERT_EQ(calls.size(), 1u);
  // The method name and its eight arguments, which puts the URL at index 3 and the headers at
  // index 4.
  ASSERT_EQ(calls[0].size(), 9u);
  EXPECT_EQ(calls[0][3], u"http://h/\U0001F600\u00e9");
  // The length is needed to get past the zero: eight units for "x-name: ", then ü, the zero and z
  // make 11.
  EXPECT_EQ(calls[0][4], std::u16string(u"x-name: \u00fc\0z", 11));
}

// When converting a text argument throws, the exception goes to the page and the host is not
// called. A failing id behaves differently, as the last case shows.
TEST_F(VornixTest, NetworkConversionsThatThrowMakeNoHostCall) {
  rt.boot_for_eval();
  run_cases(
      rt,
      {
          {"_utils.netRequest(1, { toString() { throw new Error('no method'); } }, 'http://h/', '', null, 1, 2, true)",
           "throw:Error: no method",
           {}},
          {"_utils.netRequest(1, 'GET', 'http://h/', { toString() { throw new Error('no headers'); } }, null, 1, 2, "
           "true)",
           "throw:Error: no headers",
           {}},
          {"_utils.netSocketOpen(1, 'ws://h/', { toString() { throw new Error('no protocols'); } })",
           "throw:Error: no protocols",
           {}},
          {"_utils.netSocketClose(1, 1000, { toString() { throw new Error('no reason'); } })",
           "throw:Error: no reason",
           {}},
          // An id whose valueOf throws still goes, as 0, with the exception for the caller.
          {"_utils.netCancel({ valueOf() { throw new Error('no id'); } })", "throw:Error: no id", {{"netCancel", "0"}}},
      });
}

// A Java exception from the host is cleared and logged, and the page gets a plain answer instead
// of a throw. For netOnline that answer is false, whereas a host class lacking the method gives
// undefined.
TEST_F(VornixTest, NetworkHostMethodsThatThrowAnswerAbsent) {
  rt.boot_for_eval();
  rt.throw_from("netRequest");
  rt.throw_from("netPoll");
  rt.throw_from("netOnline");
  const struct {
    const char* method;
    const char* code;
    const char* result;
  } cases[] = {
      {"netRequest", "_utils.netRequest(1, 'GET', 'http://h/', '', null, 1, 2, true)", "false"},
      {"netPoll", kPollBytes, "undefined"},
      {"netOnline", "_utils.netOnline()", "false"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt.eval(c.code), c.result) << c.code;
    std::vector<std::string> log = rt.log_messages();
    std::string line =
        std::string("Host method ") + c.method + " threw: java.lang.IllegalStateException: host fault in " + c.method;
    // Exactly one line is expected, naming the method and the Java exception with its message.
    EXPECT_EQ(log, std::vector<std::string>{line});
  }
  // The script goes on: nothing is pending, and the next call is answered.
  EXPECT_EQ(rt.eval("1 + 1"), "2");
}
