#pragma once
// The native-extension host: extensions registered by id, each with an
// extension initializer that hands over a context initializer (the table of
// named native functions) and an optional context finalizer. Script code
// creates a context by id (none for an id that is not registered: "not
// supported on this platform"), calls its functions by name with dynamic
// values, and receives the status events its native half sends, on the main
// thread at the start of a later frame, never inside the call that sent them.
// See README.md in this folder.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/value/value.h"

namespace rt {

// A failed call: unknown function, or a disposed context.
class ExtensionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a native half sends to its script half.
struct StatusEvent {
  std::string code;
  std::string level;
};

class NativeContext;
using NativeFunction = std::function<val::Value(NativeContext& context, const std::vector<val::Value>& args)>;
struct NamedFunction {
  std::string name;
  NativeFunction function;
};
using FunctionTable = std::vector<NamedFunction>;
using ContextInitializer = std::function<FunctionTable(const std::string& contextType, NativeContext& context)>;
using ContextFinalizer = std::function<void(NativeContext& context)>;

// What an extension initializer sets.
struct ExtensionSetup {
  ContextInitializer contextInitializer;
  ContextFinalizer contextFinalizer = {};  // may be empty
};

// One native half as the host knows it.
struct NativeExtension {
  // Runs once, when the first context of the extension is created.
  std::function<ExtensionSetup()> initializer;
  // Runs when the host shuts down, if the initializer ran; may be empty.
  std::function<void()> finalizer = {};
};

// The native side's view of one context.
class NativeContext {
 public:
  const std::string& extensionId() const { return extensionId_; }
  // Queues a status event for the script half. It is delivered at the start
  // of the next frame; dropped when the context is disposed before then.
  // Callable from any thread while the context is not being disposed.
  void dispatchStatusEventAsync(std::string code, std::string level);

 private:
  friend class ExtensionHost;
  friend class ExtensionContext;
  std::string extensionId_;
  std::function<void(StatusEvent)> send_;
};

// The script side's handle on one context.
class ExtensionContext : public std::enable_shared_from_this<ExtensionContext> {
 public:
  // A context of `extensionId` on the live runtime's host; null (with a trace
  // line) when the id is not registered or there is no runtime.
  static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                                  const std::string& contextType);

  // Calls the native function `name`. Throws ExtensionError for a name the
  // context did not register and on a disposed context.
  val::Value call(const std::string& name, const std::vector<val::Value>& args = {});
  // The status-event handler ("status"); one per context, empty for none.
  void setStatusHandler(std::function<void(const StatusEvent&)> handler);
  // Runs the context finalizer and forgets the functions; queued status
  // events are dropped. Twice is harmless.
  void dispose();
  bool disposed() const { return disposed_; }
  const std::string& extensionId() const { return native_.extensionId_; }

  ~ExtensionContext();

 private:
  friend class ExtensionHost;
  ExtensionContext() = default;
  void deliver(const StatusEvent& event);

  NativeContext native_;
  std::map<std::string, NativeFunction> functions_;
  ContextFinalizer finalizer_;
  std::function<void(const StatusEvent&)> handler_;
  bool disposed_ = false;
};

// Owned by the runtime (Runtime::extensions()).
class ExtensionHost {
 public:
  // `post` runs a function on the main thread at the start of the next frame.
  explicit ExtensionHost(std::function<void(std::function<void()>)> post);
  ~ExtensionHost();
  ExtensionHost(const ExtensionHost&) = delete;
  ExtensionHost& operator=(const ExtensionHost&) = delete;

  // Registers (or replaces) the native half of `id`.
  void registerExtension(const std::string& id, NativeExtension extension);
  bool isRegistered(const std::string& id) const;
  std::vector<std::string> registeredIds() const;
  // A new context; null with the trace line "[Runtime] extension '<id>' is
  // not supported on this platform" when `id` is not registered.
  std::shared_ptr<ExtensionContext> createContext(const std::string& id, const std::string& contextType);
  // Disposes the live contexts, runs the extension finalizers and forgets
  // every extension (the runtime's destructor calls it).
  void shutdown();

 private:
  struct Entry {
    NativeExtension extension;
    std::optional<ExtensionSetup> setup;  // once initialized
  };
  std::function<void(std::function<void()>)> post_;
  std::map<std::string, Entry> extensions_;
  std::vector<std::weak_ptr<ExtensionContext>> contexts_;
};

// Argument readers of native functions: nullopt when the value is not of the
// wanted kind, so a native function can skip it.
namespace fre {
std::optional<std::string> getObjectAsUTF8(const val::Value& object);
std::optional<std::uint32_t> getArrayLength(const val::Value& array);
std::optional<val::Value> getArrayElementAt(const val::Value& array, std::uint32_t index);
inline val::Value newObjectFromBool(bool b) { return val::Value(b); }
}  // namespace fre

}  // namespace rt
