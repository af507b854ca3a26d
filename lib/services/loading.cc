// _utils.loadStringAsset and _utils.execScript.
#include <cstdlib>

#include "script/js.h"
#include "script/natives.h"
#include "services/services.h"

void __utils_loadStringAsset(const vx::Args& args) {
  vx::Utf8Arg name(args, 0);
  if (!name) return;
  char* content = nullptr;
  vx::readAsset(name.get(), &content);
  vx::log("Loaded string asset '%s'", name.get());
  vx::set_string(args, content != nullptr ? content : "");
  free(content);
}

void __utils_execScript(const vx::Args& args) {
  vx::Utf8Arg source(args, 0);
  if (!source) return;
  vx::Utf8Arg name(args, 1);
  if (!name) return;
  free(js->run_javascript(source.get(), name.get()));
  vx::log("Executed JS");
}
