// A host utility class without the optional network methods, as an app's
// from before them: the page's network calls answer absent, the lookups
// fail once and quietly, and the fixed services work as before.
#include <cstdlib>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {
// Before the harness starts its JVM: the bare host class comes first.
const bool kBareHostFirst = setenv("VORNIX_HARNESS_CLASSPATH_FIRST", VORNIX_BARE_UTILS_JAR, 1) == 0;
}  // namespace

TEST_F(VornixTest, AHostWithoutTheNetworkMethodsHasNoNetwork) {
  ASSERT_TRUE(kBareHostFirst);
  rt.boot_for_eval();
  rt.clear_log();
  EXPECT_JS("String(_utils.netOnline())", "undefined");
  EXPECT_JS("_utils.netRequest(1, 'GET', 'http://127.0.0.1:9/', '', null, 1000, 1000, true)", "false");
  EXPECT_JS("_utils.netSocketOpen(2, 'ws://127.0.0.1:9/', '')", "false");
  EXPECT_JS("_utils.netSocketSend(2, new Uint8Array(2), true)", "false");
  EXPECT_JS("String(_utils.netPoll())", "undefined");
  EXPECT_JS("_utils.netCancel(1); _utils.netSocketClose(2, 1000, ''); 'called'", "called");
  // A page polls every frame: a missing method is no fault and says nothing.
  EXPECT_JS("for (let i = 0; i < 500; i++) _utils.netPoll(); 'polled'", "polled");
  EXPECT_EQ(rt.log_messages(), std::vector<std::string>{});
  EXPECT_EQ(rt.host_calls(), std::vector<vxtest::HostCall>{});
  // The fixed services are the same.
  EXPECT_JS("console.log('still here'); localStorage.setItem('k', 'v'); localStorage.getItem('k')", "v");
}
