// Start-up: the statement, the boot sequence, frames, the engine host.
#include <android/log.h>

#include "harness/runtime.h"

using vxtest::VornixTest;


TEST_F(VornixTest, BootRunsInOrderWithItsLogLines) {
  rt.put_asset("vornix.js",
               "var seen = [typeof _file, _file, _gl._getWindowWidth(), _gl._getWindowHeight()].join();"
               "function _documentLoaded(w, h) { console.log('loaded ' + w + 'x' + h + ' ' + typeof w + ' ' + seen); }"
               "'boot value'");
  rt.surface_changed(320, 200);
  std::vector<std::string> expected = {"JNI onSurfaceChanged", "readAsset vornix.js",
                                       "HTML5 bootloader returned: boot value",
                                       "JS.console: loaded 320x200 number string,index.js,320,200"};
  EXPECT_EQ(rt.log_messages(), expected);
  for (auto& line : rt.log()) EXPECT_EQ(line.priority, ANDROID_LOG_INFO);
  auto calls = rt.host_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (vxtest::HostCall{"readAsset", "vornix.js"}));
  EXPECT_EQ(calls[1], (vxtest::HostCall{"log", "loaded 320x200 number string,index.js,320,200"}));
}
