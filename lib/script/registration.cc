#include "script/registration.h"

#include "script/debugger.h"

#include <cstring>

#include "gl/constants.h"
#include "script/natives.h"

namespace vx {

bool when::always() { return true; }

namespace {

// The objects members are set on: the global object and each namespace.
enum class Owner {
  global,
#define VX_NAMESPACE(name, stem) stem,
#include "script/namespaces.def"
  count
};

struct Row {
  enum Kind { kNamespace, kFunction, kConstants, kExtensions };
  Kind kind;
  Owner owner;  // the object the member is set on
  Owner space;  // a namespace row: the namespace itself
  const char* name;
  v8::FunctionCallback callback;   // a function row
  const v8::CFunction* (*fast)();  // a function row with a fast twin
  bool (*condition)();             // an extensions row
};

constexpr Row kRows[] = {
#define VX_NAMESPACE(name, stem) {Row::kNamespace, Owner::global, Owner::stem, #name, nullptr, nullptr, nullptr},
#define VX_FUNCTION(owner, name, native) \
  {Row::kFunction, Owner::owner, Owner::owner, name, native_entry<native>, nullptr, nullptr},
#define VX_FAST_FUNCTION(owner, name, native, twin) \
  {Row::kFunction, Owner::owner, Owner::owner, name, native_entry<native>, fast::twin, nullptr},
#define VX_CONSTANTS(stem) {Row::kConstants, Owner::stem, Owner::stem, nullptr, nullptr, nullptr, nullptr},
#define VX_EXTENSIONS(condition) \
  {Row::kExtensions, Owner::global, Owner::global, nullptr, nullptr, nullptr, when::condition},
#include "script/namespaces.def"
};

// Calls visit(row, attribute) for every member row that is registered, in
// order: the rows after an extensions marker are DontEnum, and skipped when
// the marker's condition does not hold.
template <typename Visit>
void for_each_registered(Visit&& visit) {
  v8::PropertyAttribute attribute = v8::None;
  bool registered = true;
  for (const Row& row : kRows) {
    if (row.kind == Row::kExtensions) {
      attribute = v8::DontEnum;
      registered = row.condition();
    } else if (registered) {
      visit(row, attribute);
    }
  }
}

v8::Local<v8::String> name_string(v8::Isolate* isolate, const char* name) {
  // Registration names are fixed texts; the engine cannot refuse them.
  return v8::String::NewFromUtf8(isolate, name, v8::NewStringType::kInternalized).ToLocalChecked();
}

// A native function, with no data value, no signature and length 0. One
// with a fast twin is no constructor (the engine takes fast twins only for
// functions that cannot be constructed); the others are, as by default.
v8::Local<v8::FunctionTemplate> function_template(v8::Isolate* isolate, const Row& row) {
  const v8::CFunction* fast = row.fast != nullptr ? row.fast() : nullptr;
  return v8::FunctionTemplate::New(isolate, row.callback, v8::Local<v8::Value>(), v8::Local<v8::Signature>(), 0,
                                   fast != nullptr ? v8::ConstructorBehavior::kThrow : v8::ConstructorBehavior::kAllow,
                                   v8::SideEffectType::kHasSideEffect, fast);
}

}  // namespace

GlobalTemplates register_namespaces(v8::Isolate* isolate) {
  v8::Local<v8::ObjectTemplate> templates[static_cast<int>(Owner::count)];
  for (auto& t : templates) t = v8::ObjectTemplate::New(isolate);
  auto on = [&](Owner owner) { return templates[static_cast<int>(owner)]; };
  for_each_registered([&](const Row& row, v8::PropertyAttribute attribute) {
    switch (row.kind) {
      case Row::kNamespace: on(row.owner)->Set(name_string(isolate, row.name), on(row.space), attribute); break;
      case Row::kFunction:
        on(row.owner)->Set(name_string(isolate, row.name), function_template(isolate, row), attribute);
        break;
      case Row::kConstants:
        for (const ConstantRow& constant : kConstants)
          on(row.owner)->Set(name_string(isolate, constant.name), v8::Integer::New(isolate, constant.value), attribute);
        break;
      case Row::kExtensions: break;
    }
  });
  return {on(Owner::global), on(Owner::console)};
}

void seat_global_members(v8::Isolate* isolate, v8::Local<v8::Context> context,
                         v8::Local<v8::ObjectTemplate> console_template) {
  v8::Local<v8::Object> global = context->Global();
  struct Seated {
    const char* name;
    v8::PropertyAttribute attribute;
    v8::Local<v8::Value> value;
  };
  Seated members[sizeof(kRows) / sizeof(kRows[0])];
  size_t count = 0;
  for_each_registered([&](const Row& row, v8::PropertyAttribute attribute) {
    if (row.owner == Owner::global) members[count++] = {row.name, attribute, {}};
  });
  // Each member is taken off and set again, in order.
  for (size_t i = 0; i < count; ++i) {
    v8::Local<v8::String> key = name_string(isolate, members[i].name);
    if (strcmp(members[i].name, "console") == 0) {
      v8::Local<v8::Object> console;
      if (!console_template->NewInstance(context).ToLocal(&console)) return;
      members[i].value = console;
    } else if (!global->Get(context, key).ToLocal(&members[i].value)) {
      return;
    }
    if (global->Delete(context, key).IsNothing()) return;
  }
  for (size_t i = 0; i < count; ++i) {
    if (global
            ->DefineOwnProperty(context, name_string(isolate, members[i].name), members[i].value, members[i].attribute)
            .IsNothing())
      return;
  }
}

}  // namespace vx
