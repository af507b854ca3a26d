// The global object's template and namespaces, built from the registration
// list (script/namespaces.def).
#pragma once

#include <v8.h>

namespace vx {

// The templates of the global object and of the console namespace; the
// console is needed again once the context exists.
struct GlobalTemplates {
  v8::Local<v8::ObjectTemplate> global;
  v8::Local<v8::ObjectTemplate> console;
};

// Makes the templates and sets every member on them, in the order of the list.
GlobalTemplates register_namespaces(v8::Isolate* isolate);

// The engine puts a console of its own on every global object, which hides
// the one on the template. Makes ours win, and keeps the global members in
// the order of the list.
void seat_global_members(v8::Isolate* isolate, v8::Local<v8::Context> context,
                         v8::Local<v8::ObjectTemplate> console_template);

// When the native extensions after a VX_EXTENSIONS(condition) row are
// registered. A condition depends only on the GL context current at boot.
namespace when {
bool always();
// The context's GL_VERSION says OpenGL ES 3.0 or later.
bool es3();
}  // namespace when

}  // namespace vx
