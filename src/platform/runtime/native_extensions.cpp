/*
 * Connects script code to native functions through contexts that the host creates by extension id.
 * A call goes straight from the script's context to the native function, while a status event goes
 * back through the host's post function and reaches the handler later. The host holds its contexts
 * weakly, so the script decides how long they live, yet shutdown can still dispose those that
 * remain. Contexts are disposed before the extension finalizers run.
 */
#include "platform/runtime/native_extensions.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace rt {

// ------------------------------------------------------------ native side

void NativeContext::dispatchStatusEventAsync(std::string code, std::string level) {
  if (send_) send_({std::move(code), std::move(level)});
}

// ------------------------------------------------------------ script side

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionId,
                                                                           const std::string& contextType) {
  Runtime* runtime = Runtime::current();
  if (!runtime) {
    tracef("[Runtime] extension '", extensionId, "': no runtime");
    return nullptr;
  }
  return runtime->extensions().createContext(extensionId, contextType);
}

ExtensionContext::~ExtensionContext() { dispose(); }

val::Value ExtensionContext::call(const std::string& name, const std::vector<val::Value>& args) {
  if (disposed_) throw ExtensionError("The extension context has been disposed.");
  auto it = functions_.find(name);
  // An entry registered with an empty function counts as missing, so the call throws
  // ExtensionError and not std::bad_function_call.
  if (it == functions_.end() || !it->second)
    throw ExtensionError("The extension context does not have a method with the name " + name + ".");
  // A copy: the function may dispose this context while it runs.
  NativeFunction fn = it->second;
  // The function may drop the last outside reference to this context, and native_ must outlive the
  // call.
  auto keepAlive = shared_from_this();
  return fn(native_, args);
}

void ExtensionContext::setStatusHandler(std::function<void(const StatusEvent&)> handler) {
  handler_ = std::move(handler);
}

void ExtensionContext::dispose() {
  if (disposed_) return;
  // Set before the finalizer runs, so a dispose() or call() made from inside it sees a disposed
  // context and the finalizer cannot run twice.
  disposed_ = true;
  functions_.clear();
  ContextFinalizer finalizer = std::move(finalizer_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  finalizer_ = {};
  if (finalizer) finalizer(native_);
  // Events sent from now on go nowhere; queued ones find the context disposed.
  native_.send_ = {};
}

void ExtensionContext::deliver(const StatusEvent& event) {
  if (disposed_ || !handler_) return;
  auto handler = handler_;  // the handler may replace itself
  handler(event);
}

// ------------------------------------------------------------ host

ExtensionHost::ExtensionHost(std::function<void(std::function<void()>)> post) : post_(std::move(post)) {}

ExtensionHost::~ExtensionHost() { shutdown(); }

void ExtensionHost::registerExtension(const std::string& id, NativeExtension extension) {
  // Replacing an entry also clears its setup, so the next context runs the new initializer.
  // Contexts already created keep the functions they were given.
  extensions_[id] = Entry{std::move(extension), std::nullopt};
}

bool ExtensionHost::isRegistered(const std::string& id) const { return extensions_.count(id) > 0; }

std::vector<std::string> ExtensionHost::registeredIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, entry] : extensions_) ids.push_back(id);
  return ids;
}

std::shared_ptr<ExtensionContext> ExtensionHost::createContext(const std::string& id,
                                                               const std::string& contextType) {
  auto it = extensions_.find(id);
  if (it == extensions_.end()) {
    tracef("[Runtime] extension '", id, "' is not supported on this platform");
    return nullptr;
  }
  Entry& entry = it->second;
  // The result is stored even when it has no context initializer, so later attempts fail below
  // without running the extension initializer again.
  if (!entry.setup) entry.setup = entry.extension.initializer ? entry.extension.initializer() : ExtensionSetup{};
  if (!entry.setup->contextInitializer) {
    tracef("[Runtime] extension '", id, "' has no context initializer");
    return nullptr;
  }

  // The constructor is private, which std::make_shared could not reach.
  std::shared_ptr<ExtensionContext> context(new ExtensionContext());
  context->native_.extensionId_ = id;
  // The context owns send_, so a shared pointer captured there would form a cycle and keep the
  // context alive until it was disposed.
  std::weak_ptr<ExtensionContext> weak = context;
  auto post = post_;
  // Delivery goes through the frame's posted functions: never inside the
  // native call, and dropped when the context is gone or disposed by then.
  context->native_.send_ = [weak, post](StatusEvent event) {
    if (!post) return;
    post([weak, event = std::move(event)] {
      if (auto c = weak.lock()) c->deliver(event);
    });
  };
  // Runs after send_ is set, so the initializer can already send status events.
  FunctionTable table = entry.setup->contextInitializer(contextType, context->native_);
  // When a name occurs twice in the table, the later function wins.
  for (auto& f : table) context->functions_[f.name] = std::move(f.function);
  context->finalizer_ = entry.setup->contextFinalizer;

  // Expired entries are dropped at each creation, which keeps the list from growing with every
  // context ever made.
  std::erase_if(contexts_, [](const auto& w) { return w.expired(); });
  contexts_.push_back(context);
  return context;
}

void ExtensionHost::shutdown() {
  // Both collections are moved out before any finalizer runs, so one that calls back into the host
  // cannot disturb these loops. A second shutdown finds nothing left to do.
  auto contexts = std::move(contexts_);
  contexts_.clear();
  for (auto& w : contexts)
    if (auto c = w.lock()) c->dispose();
  auto extensions = std::move(extensions_);
  extensions_.clear();
  // An extension that never created a context has no setup, so its finalizer is skipped.
  for (auto& [id, entry] : extensions)
    if (entry.setup && entry.extension.finalizer) entry.extension.finalizer();
}

// ------------------------------------------------------------ readers

namespace fre {

std::optional<std::string> getObjectAsUTF8(const val::Value& object) {
  if (!object.isString()) return std::nullopt;
  return object.asString();
}

std::optional<std::uint32_t> getArrayLength(const val::Value& array) {
  if (!array.isArray()) return std::nullopt;
  return static_cast<std::uint32_t>(array.size());
}

std::optional<val::Value> getArrayElementAt(const val::Value& array, std::uint32_t index) {
  // An index equal to the size is already out of range: an array of 3 accepts 0 to 2.
  if (!array.isArray() || index >= array.size()) return std::nullopt;
  return array.get(static_cast<std::size_t>(index));
}

}  // namespace fre

}  // namespace rt
