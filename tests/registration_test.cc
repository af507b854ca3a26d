// What the global object carries, and in which order.
#include "harness/runtime.h"

using vxtest::VornixTest;

TEST_F(VornixTest, EvalHelperSmoke) {
  rt.boot_for_eval();
  EXPECT_JS("_gl.TRIANGLES", "4");
  EXPECT_JS("Object.keys(globalThis).slice(0, 8).join()", "_gl,_audio,_utils,console,localStorage,_paymentSystem,_app,alert");
  EXPECT_JS("console.log('hi'); 1", "1");
  EXPECT_EQ(rt.log_messages(), std::vector<std::string>{"JS.console: hi"});
  EXPECT_EQ(rt.host_calls(), (std::vector<vxtest::HostCall>{{"log", "hi"}}));
  EXPECT_JS("null.x", "throw:TypeError: Cannot read properties of null (reading 'x')");
}
