// ES modules: _utils.setModuleResolver, _utils.importModule, and the
// engine's callbacks for import() and import.meta.
//
// A module is compiled once per URL from the asset the page's resolver names
// for it, read through the host like every script, and runs under that
// asset's name, so its errors are reported with the name and line as a
// classic script's are. The resolver is the page's function
// (specifier, base) -> [asset name, URL]: it knows relative URLs, the game's
// root and import maps; `base` is the URL of the importing module, or the
// script name of the classic script that called import(). Module texts given
// inline (a page's own <script type="module">) are never shared.
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/js.h"
#include "script/modules.h"
#include "script/natives.h"
#include "script/report.h"
#include "services/services.h"

namespace vx {

namespace {

struct ModuleRecord {
  v8::Global<v8::Module> module;
  std::string name;  // the script name of its code
  std::string url;   // import.meta.url
};

// Lives as long as the isolate, which is never torn down.
struct ModuleHost {
  std::unordered_map<std::string, ModuleRecord*> by_url;    // modules read from assets
  std::unordered_multimap<int, ModuleRecord*> by_identity;  // every module made
  v8::Global<v8::Function> resolver;
  int linking = 0;  // InstantiateModule calls in progress
  int running = 0;  // Evaluate calls in progress
};

ModuleHost& module_host() {
  static ModuleHost& host = *new ModuleHost();
  return host;
}

ModuleRecord* record_of(v8::Local<v8::Module> module) {
  auto range = module_host().by_identity.equal_range(module->GetIdentityHash());
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->module == module) return it->second;
  return nullptr;
}

v8::Local<v8::String> engine_string(v8::Isolate* isolate, const std::string& text) {
  v8::Local<v8::String> s;
  if (!v8::String::NewFromUtf8(isolate, text.data(), v8::NewStringType::kNormal, static_cast<int>(text.size()))
           .ToLocal(&s))
    return v8::String::Empty(isolate);
  return s;
}

std::string utf8_of(v8::Isolate* isolate, v8::Local<v8::String> s) {
  char* text = utf8_dup(isolate, s);
  std::string copy = text != nullptr ? text : "";
  free(text);
  return copy;
}

void throw_type_error(v8::Isolate* isolate, const std::string& message) {
  isolate->ThrowException(v8::Exception::TypeError(engine_string(isolate, message)));
}

// Where `specifier`, written under `base`, leads, by the page's resolver.
// False with an exception pending when it leads nowhere.
bool resolve(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::String> specifier,
             v8::Local<v8::Value> base, std::string* name, std::string* url) {
  ModuleHost& host = module_host();
  if (host.resolver.IsEmpty()) {
    throw_type_error(isolate, "Failed to resolve module specifier \"" + utf8_of(isolate, specifier) +
                                  "\": this page has no module loader");
    return false;
  }
  v8::Local<v8::Value> argv[] = {specifier, base};
  v8::Local<v8::Value> answer;
  if (!host.resolver.Get(isolate)->Call(context, v8::Undefined(isolate), 2, argv).ToLocal(&answer)) return false;
  v8::Local<v8::Value> asset, where;
  if (!answer->IsArray() || !answer.As<v8::Object>()->Get(context, 0).ToLocal(&asset) ||
      !answer.As<v8::Object>()->Get(context, 1).ToLocal(&where) || !asset->IsString() || !where->IsString()) {
    if (!isolate->IsExecutionTerminating())
      throw_type_error(isolate, "Failed to resolve module specifier \"" + utf8_of(isolate, specifier) + "\"");
    return false;
  }
  *name = utf8_of(isolate, asset.As<v8::String>());
  *url = utf8_of(isolate, where.As<v8::String>());
  return true;
}

// The module of `url`: the one made before, or a new one compiled from
// `source`, or from the asset `name` when no source is given. False with an
// exception pending (a SyntaxError, a missing asset).
v8::MaybeLocal<v8::Module> module_at(v8::Isolate* isolate, const std::string& name, const std::string& url,
                                     v8::Local<v8::String> source, const char* missing_message) {
  ModuleHost& host = module_host();
  bool from_asset = source.IsEmpty();
  if (from_asset) {
    auto known = host.by_url.find(url);
    if (known != host.by_url.end()) return known->second->module.Get(isolate);
    char* content = nullptr;
    int count = readAsset(name.c_str(), &content);
    bool made =
        count > 0 && v8::String::NewFromUtf8(isolate, content, v8::NewStringType::kNormal, count).ToLocal(&source);
    free(content);
    if (!made) {
      if (count > 0)
        isolate->ThrowException(v8::Exception::RangeError(engine_string(isolate, "Module too large: " + url)));
      else
        throw_type_error(isolate, missing_message + url);
      return {};
    }
  }
  v8::ScriptOrigin origin(isolate, engine_string(isolate, name), 0, 0, false, -1, v8::Local<v8::Value>(), false, false,
                          true);
  v8::ScriptCompiler::Source compiled_source(source, origin);
  v8::Local<v8::Module> module;
  if (!v8::ScriptCompiler::CompileModule(isolate, &compiled_source).ToLocal(&module)) return {};
  auto* record = new ModuleRecord{v8::Global<v8::Module>(isolate, module), name, url};
  host.by_identity.emplace(module->GetIdentityHash(), record);
  if (from_asset) host.by_url[url] = record;
  return module;
}

// Where an import in `referrer` leads, made if need be.
v8::MaybeLocal<v8::Module> module_of_import(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                            v8::Local<v8::String> specifier, v8::Local<v8::Module> referrer) {
  ModuleRecord* from = record_of(referrer);
  v8::Local<v8::Value> base = from != nullptr ? engine_string(isolate, from->url) : v8::String::Empty(isolate);
  std::string name, url;
  if (!resolve(isolate, context, specifier, base, &name, &url)) return {};
  v8::Local<v8::Module> module;
  if (!module_at(isolate, name, url, v8::Local<v8::String>(), "Failed to load module script: no asset for ")
           .ToLocal(&module))
    return {};
  return module;
}

// The engine's resolve callback: it wants the failure's exception thrown
// anew from here (an exception caught below it is not seen as thrown).
v8::MaybeLocal<v8::Module> resolve_static_import(v8::Local<v8::Context> context, v8::Local<v8::String> specifier,
                                                 v8::Local<v8::FixedArray>, v8::Local<v8::Module> referrer) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::TryCatch try_catch(isolate);
  v8::MaybeLocal<v8::Module> module = module_of_import(isolate, context, specifier, referrer);
  if (module.IsEmpty() && try_catch.HasCaught()) try_catch.ReThrow();
  return module;
}

void give_data(const v8::FunctionCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(info.Data()); }

// Links and runs the module, as the engine does once per module: a promise
// of its namespace, which settles when its top-level await is over and is
// rejected with what it threw. False with an exception pending when it
// cannot be linked.
v8::MaybeLocal<v8::Promise> run_module(v8::Local<v8::Context> context, v8::Local<v8::Module> module) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Module::Status status = module->GetStatus();
  // Asked for from inside the engine's linking or running of modules (a
  // resolver, a module's own code): the engine links and runs one graph at
  // a time, so that is refused.
  ModuleHost& host = module_host();
  if (host.linking > 0 || host.running > 0 || status == v8::Module::kInstantiating ||
      status == v8::Module::kEvaluating) {
    throw_type_error(isolate, "Failed to import a module while it is being linked or run");
    return {};
  }
  if (status == v8::Module::kUninstantiated) {
    ++host.linking;
    bool linked = module->InstantiateModule(context, resolve_static_import).IsJust();
    --host.linking;
    if (!linked) return {};
  }
  v8::Local<v8::Value> evaluated;
  ++host.running;
  bool ran = module->Evaluate(context).ToLocal(&evaluated);
  --host.running;
  if (!ran) return {};
  v8::Local<v8::Function> give_namespace;
  if (!v8::Function::New(context, give_data, module->GetModuleNamespace(), 0, v8::ConstructorBehavior::kThrow)
           .ToLocal(&give_namespace))
    return {};
  if (!evaluated->IsPromise()) {
    v8::Local<v8::Promise::Resolver> resolver;
    if (!v8::Promise::Resolver::New(context).ToLocal(&resolver)) return {};
    if (resolver->Resolve(context, module->GetModuleNamespace()).IsNothing()) return {};
    return resolver->GetPromise();
  }
  return evaluated.As<v8::Promise>()->Then(context, give_namespace);
}

// The module of (name, url, source) made, linked and run: a promise of its
// namespace. False with an exception pending.
v8::MaybeLocal<v8::Promise> import_module(v8::Isolate* isolate, v8::Local<v8::Context> context, const std::string& name,
                                          const std::string& url, v8::Local<v8::String> source,
                                          const char* missing_message) {
  v8::Local<v8::Module> module;
  if (!module_at(isolate, name, url, source, missing_message).ToLocal(&module)) return {};
  return run_module(context, module);
}

// A promise settled by what `work` gives: its promise, or the exception it
// left. A terminated script stays terminated (and gets no promise).
template <typename Work>
v8::MaybeLocal<v8::Promise> settled_by(v8::Isolate* isolate, v8::Local<v8::Context> context, Work&& work) {
  v8::Local<v8::Promise::Resolver> resolver;
  if (!v8::Promise::Resolver::New(context).ToLocal(&resolver)) return {};
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Promise> done;
  if (work().ToLocal(&done)) {
    if (resolver->Resolve(context, done).IsNothing()) return {};
  } else if (try_catch.HasTerminated() || !try_catch.HasCaught()) {
    if (try_catch.HasCaught()) try_catch.ReThrow();
    return {};
  } else if (resolver->Reject(context, try_catch.Exception()).IsNothing()) {
    return {};
  }
  return resolver->GetPromise();
}

// import() in a microtask of its own, as a browser loads in a later task:
// the importing code has run to its end by then (a module importing itself
// finds itself run). The data: [resolver, specifier, base].
void import_later(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> data = info.Data().As<v8::Array>();
  v8::Local<v8::Value> resolver_value, specifier_value, base;
  if (!data->Get(context, 0).ToLocal(&resolver_value) || !data->Get(context, 1).ToLocal(&specifier_value) ||
      !data->Get(context, 2).ToLocal(&base))
    return;
  v8::Local<v8::Promise::Resolver> resolver = resolver_value.As<v8::Promise::Resolver>();
  v8::Local<v8::Promise> done;
  if (!settled_by(isolate, context, [&]() -> v8::MaybeLocal<v8::Promise> {
         std::string name, url;
         if (!resolve(isolate, context, specifier_value.As<v8::String>(), base, &name, &url)) return {};
         return import_module(isolate, context, name, url, v8::Local<v8::String>(),
                              "Failed to fetch dynamically imported module: ");
       }).ToLocal(&done))
    return;
  if (resolver->Resolve(context, done).IsNothing()) return;
}

v8::MaybeLocal<v8::Promise> import_dynamically(v8::Local<v8::Context> context, v8::Local<v8::Data>,
                                               v8::Local<v8::Value> resource_name, v8::Local<v8::String> specifier,
                                               v8::Local<v8::FixedArray>) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Promise::Resolver> resolver;
  if (!v8::Promise::Resolver::New(context).ToLocal(&resolver)) return {};
  v8::Local<v8::Value> base = resource_name;
  if (base.IsEmpty() || !base->IsString()) base = v8::String::Empty(isolate);
  v8::Local<v8::Value> data[] = {resolver, specifier, base};
  v8::Local<v8::Function> later;
  if (!v8::Function::New(context, import_later, v8::Array::New(isolate, data, 3), 0, v8::ConstructorBehavior::kThrow)
           .ToLocal(&later))
    return {};
  isolate->EnqueueMicrotask(later);
  return resolver->GetPromise();
}

// import.meta.resolve(specifier) of the module whose URL is the data.
void resolve_from_meta(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::String> specifier;
  if (!to_string(isolate, info[0]).ToLocal(&specifier)) return;
  std::string name, url;
  if (!resolve(isolate, context, specifier, info.Data(), &name, &url)) return;
  info.GetReturnValue().Set(engine_string(isolate, url));
}

void initialise_import_meta(v8::Local<v8::Context> context, v8::Local<v8::Module> module, v8::Local<v8::Object> meta) {
  v8::Isolate* isolate = context->GetIsolate();
  ModuleRecord* record = record_of(module);
  if (record == nullptr) return;
  v8::Local<v8::String> url = engine_string(isolate, record->url);
  v8::Local<v8::Function> resolve_function;
  if (meta->CreateDataProperty(context, engine_string(isolate, "url"), url).IsNothing()) return;
  if (!v8::Function::New(context, resolve_from_meta, url, 1, v8::ConstructorBehavior::kThrow)
           .ToLocal(&resolve_function))
    return;
  // A failure leaves import.meta without resolve; there is nothing to undo.
  if (meta->CreateDataProperty(context, engine_string(isolate, "resolve"), resolve_function).IsNothing()) return;
}

}  // namespace

void install_module_callbacks(v8::Isolate* isolate) {
  isolate->SetHostImportModuleDynamicallyCallback(import_dynamically);
  isolate->SetHostInitializeImportMetaObjectCallback(initialise_import_meta);
}

}  // namespace vx

// _utils.setModuleResolver(resolver): the page's function that maps a
// specifier and a base to [asset name, URL]; anything else takes it away.
void __utils_setModuleResolver(const vx::Args& args) {
  vx::ModuleHost& host = vx::module_host();
  if (args[0]->IsFunction())
    host.resolver.Reset(args.GetIsolate(), args[0].As<v8::Function>());
  else
    host.resolver.Reset();
}

// _utils.importModule(name, url[, source]): a promise of the namespace of
// the module at `url` (read from the asset `name` once, or compiled from
// `source`, inline, every time), after it has run; rejected with what
// failed: a missing asset, a SyntaxError, an import that leads nowhere, or
// what the module threw.
void __utils_importModule(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::String> name_string, url_string, source;
  if (!vx::string_of_argument(isolate, args[0]).ToLocal(&name_string)) return;
  if (!vx::string_of_argument(isolate, args[1]).ToLocal(&url_string)) return;
  if (args.Length() > 2 && !args[2]->IsUndefined() && !vx::string_of_argument(isolate, args[2]).ToLocal(&source))
    return;
  std::string name = vx::utf8_of(isolate, name_string), url = vx::utf8_of(isolate, url_string);
  v8::Local<v8::Promise> promise;
  if (vx::settled_by(isolate, context, [&]() {
        return vx::import_module(isolate, context, name, url, source, "Failed to load module script: no asset for ");
      }).ToLocal(&promise))
    args.GetReturnValue().Set(promise);
}

// _utils.reportError(value[, name, line]): the library's error report of a
// value the page caught and nobody handled: at the script name and line
// given, or (without a name) where the engine places it, which for a
// module's SyntaxError is its place in the module's text.
void __utils_reportError(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::String> name;
  if (args[1]->IsString()) name = args[1].As<v8::String>();
  vx::report_thrown_value(isolate, args[0], name, name.IsEmpty() ? 0 : vx::int32_arg(args, 2));
}

// _utils.errorPlace(value): [script name, line, column] where the engine
// places a thrown value (as _utils.reportError without a name does), for the
// page's own `error` event; undefined where it places it nowhere.
void __utils_errorPlace(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Message> message = v8::Exception::CreateMessage(isolate, args[0]);
  v8::Local<v8::Value> name = message->GetScriptResourceName();
  if (name.IsEmpty() || !name->IsString()) return;
  v8::Local<v8::Value> place[] = {name, v8::Integer::New(isolate, message->GetLineNumber(context).FromMaybe(0)),
                                  v8::Integer::New(isolate, message->GetStartColumn(context).FromMaybe(-1) + 1)};
  args.GetReturnValue().Set(v8::Array::New(isolate, place, 3));
}
