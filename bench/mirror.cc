/*
 * Rebuilds a set of namespaces from a text list on a fresh isolate, with natives that do nothing,
 * and times script loops against them. The constructor turns the list into object templates, hangs
 * them on the global template, runs the task script once and keeps its __run function; run() then
 * calls that function between two clock readings. The context and __run sit in persistent handles,
 * because the handle scopes end with each method. A failure ends the process.
 */
#include "mirror.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "gl/gl.h"
#include "stack.h"

namespace vxbench {

namespace {

void empty_native(const v8::FunctionCallbackInfo<v8::Value>&) {}

// An empty function of a twin's signature: what it answers is the default
// of its type.
template <typename F>
struct EmptyTwin;
// Takes the function type apart so that call has exactly the same parameter and return types; R()
// also holds for void, where the return carries no value.
template <typename R, typename... A>
struct EmptyTwin<R(A...)> {
  static R call(A...) { return R(); }
};
template <typename F>
const v8::CFunction* empty_twin() {
  return vx::fast_function_info<EmptyTwin<F>::call>();
}

v8::Local<v8::String> text(v8::Isolate* isolate, const std::string& s) {
  return v8::String::NewFromUtf8(isolate, s.c_str(), v8::NewStringType::kNormal, static_cast<int>(s.size()))
      .ToLocalChecked();  // texts of this program, never a script's value
}

struct Member {
  std::string ns, name;
  bool function;
  int32_t value;
};

// Reads one member per line, split at white space. "a b n 5" gives a constant of value 5, "a b f"
// a function whose value stays 0; a blank line leaves ns empty and is dropped.
std::vector<Member> parse_shape(const std::string& shape) {
  std::vector<Member> members;
  std::istringstream lines(shape);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Member m;
    std::string kind;
    fields >> m.ns >> m.name >> kind;
    m.function = kind == "f";
    m.value = 0;
    if (!m.function) fields >> m.value;
    if (!m.ns.empty()) members.push_back(m);
  }
  return members;
}

}  // namespace

// From the library's own list: a row with a fast twin gets an empty one.
const std::map<std::string, const v8::CFunction*>& empty_fast_twins() {
  // Built on the first call and shared by later ones. The row macros turn a row of the list into
  // one assignment keyed by the stringised name, so a row named foo lands under "_gl.foo", the
  // form the constructor looks up.
  static const std::map<std::string, const v8::CFunction*> twins = [] {
    std::map<std::string, const v8::CFunction*> made;
#define VX_PASS(name, gl_function) made["_gl." #name] = empty_twin<vx::PassThrough<gl_function>::Twin>();
#define VX_PASS_IF(name, gl_function, allowed) VX_PASS(name, gl_function)
#define VX_UNIFORMV(name, gl_function, components) made["_gl." #name] = empty_twin<vx::UniformTwin<gl_function>>();
#define VX_GL_FAST(name) made["_gl." #name] = empty_twin<vx::twin_signature::name>();
#define VX_FAST_FUNCTION(owner, name, native, twin) \
  static_assert(false, "a kind of row with a fast twin that the mirror does not know");
#include "script/namespaces.def"
    return made;
  }();
  return twins;
}

// Does not return, so callers may use their results after the check without testing them again.
// The text is null when the exception cannot be turned into a string.
void fail_on_exception(v8::Isolate* isolate, v8::TryCatch& try_catch, const char* what) {
  v8::String::Utf8Value message(isolate, try_catch.Exception());
  fprintf(stderr, "vornix-bench: %s threw: %s\n", what, *message ? *message : "(no text)");
  exit(1);
}

MirrorEngine::MirrorEngine(const std::string& shape, const std::string& script, bool fast_twins) {
  std::vector<Member> members = parse_shape(shape);
  if (members.size() < 100) {
    fprintf(stderr, "vornix-bench: the library reported no namespace shape (%zu members)\n", members.size());
    exit(1);
  }
  allocator_.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator_.get();
  isolate_ = v8::Isolate::New(params);
  v8::Isolate::Scope isolate_scope(isolate_);
  v8::HandleScope handle_scope(isolate_);

  // Parallel lists: order[i] names templates[i]. Only the last name is compared, so the members of
  // one namespace must stand together in the shape.
  std::vector<std::string> order;
  std::vector<v8::Local<v8::ObjectTemplate>> templates;
  for (const Member& m : members) {
    if (order.empty() || order.back() != m.ns) {
      order.push_back(m.ns);
      templates.push_back(v8::ObjectTemplate::New(isolate_));
    }
    v8::Local<v8::Data> value;
    if (m.function) {
      // As in the library: a function with a fast twin is no constructor.
      const v8::CFunction* twin = nullptr;
      if (fast_twins) {
        auto found = empty_fast_twins().find(m.ns + "." + m.name);
        if (found != empty_fast_twins().end()) twin = found->second;
      }
      value = v8::FunctionTemplate::New(isolate_, empty_native, v8::Local<v8::Value>(), v8::Local<v8::Signature>(), 0,
                                        twin ? v8::ConstructorBehavior::kThrow : v8::ConstructorBehavior::kAllow,
                                        v8::SideEffectType::kHasSideEffect, twin);
    } else {
      value = v8::Integer::New(isolate_, m.value);
    }
    templates.back()->Set(text(isolate_, m.name), value, v8::None);
  }
  v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate_);
  for (size_t i = 0; i < order.size(); ++i) global->Set(text(isolate_, order[i]), templates[i], v8::None);
  v8::Local<v8::Context> context = v8::Context::New(isolate_, nullptr, global);
  context_.Reset(isolate_, context);
  v8::Context::Scope context_scope(context);

  // The engine's own console hides the one on the template, as it does on
  // the library's context: put the mirrored one in its place.
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] != "console") continue;
    v8::Local<v8::Object> console = templates[i]->NewInstance(context).ToLocalChecked();
    if (context->Global()->Set(context, text(isolate_, "console"), console).IsNothing()) exit(1);
  }

  v8::TryCatch try_catch(isolate_);
  v8::Local<v8::Script> compiled;
  v8::Local<v8::Value> result;
  // Stops at the first step that fails, so Run is not reached with an empty script; either way
  // try_catch holds the exception.
  if (!v8::Script::Compile(context, text(isolate_, script)).ToLocal(&compiled) ||
      !compiled->Run(context).ToLocal(&result))
    fail_on_exception(isolate_, try_catch, "the mirrored task script");
  v8::Local<v8::Value> run;
  // Looked up as a property of the global object, so the script has to define it with var,
  // function or an assignment; a top-level let or const would not be found.
  if (!context->Global()->Get(context, text(isolate_, "__run")).ToLocal(&run) || !run->IsFunction()) {
    fprintf(stderr, "vornix-bench: the task script defines no __run\n");
    exit(1);
  }
  run_.Reset(isolate_, run.As<v8::Function>());
}

double MirrorEngine::run(int task, int count) {
  v8::Isolate::Scope isolate_scope(isolate_);
  v8::HandleScope handle_scope(isolate_);
  v8::Local<v8::Context> context = context_.Get(isolate_);
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate_);
  // Arguments and the function handle are made before the clock starts, and the failure check
  // comes after it stops, so the time covers the call alone.
  v8::Local<v8::Value> args[2] = {v8::Integer::New(isolate_, task), v8::Integer::New(isolate_, count)};
  v8::Local<v8::Function> run = run_.Get(isolate_);
  v8::Local<v8::Value> result;
  double start = now_ns();
  bool ran = run->Call(context, context->Global(), 2, args).ToLocal(&result);
  double elapsed = now_ns() - start;
  if (!ran) fail_on_exception(isolate_, try_catch, "a mirrored task");
  return elapsed;
}

}  // namespace vxbench
