// The C entry points the web host calls. Strings cross as UTF-8; a returned
// pointer stays valid until the next call into the module.
#include <emscripten/emscripten.h>

#include "penvas/editor_api.hpp"
#include "penvas/version.hpp"
#include "web_host.hpp"

#include <map>
#include <memory>
#include <string>

namespace {

struct Instance {
  explicit Instance(int host_id) : host(host_id) {}
  penvas::wasm::WebHost host;
  std::unique_ptr<penvas::EditorApi> api;
};

std::string g_result;  // backing store for the last returned string
std::string g_error;
std::map<int, std::unique_ptr<Instance>> g_editors;
int g_next_handle = 1;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* penvas_core_version() {
  g_result = std::string(penvas::core_version());
  return g_result.c_str();
}

// Creates an editor whose host is Module.penvasHosts[host_id]; `options` is
// JSON ({} or {"snapshot": ...}). Returns a handle, or 0 on failure (then
// penvas_last_error tells why).
EMSCRIPTEN_KEEPALIVE int penvas_editor_create(int host_id, const char* options) {
  try {
    auto instance = std::make_unique<Instance>(host_id);
    auto* host = &instance->host;
    instance->api = std::make_unique<penvas::EditorApi>(
        instance->host, options, [host](const std::string& json) { host->deliver_change(json); },
        [host](std::string_view event, const std::string& json) { host->deliver_event(event, json); });
    const int handle = g_next_handle++;
    g_editors.emplace(handle, std::move(instance));
    return handle;
  } catch (const std::exception& e) {
    g_error = e.what();
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE void penvas_editor_dispose(int handle) { g_editors.erase(handle); }

// Calls one editor method with JSON arguments; answers {"ok": ...} or
// {"error": {"code", "message"}}.
EMSCRIPTEN_KEEPALIVE const char* penvas_editor_call(int handle, const char* method, const char* args) {
  const auto it = g_editors.find(handle);
  if (it == g_editors.end()) {
    g_result = R"({"error":{"code":"no-editor","message":"No editor with this handle"}})";
  } else {
    g_result = it->second->api->call(method, args);
  }
  return g_result.c_str();
}

// Every method's argument and result types (EditorApi::describe), read by
// the build to write the TypeScript declarations.
EMSCRIPTEN_KEEPALIVE const char* penvas_api_description() {
  g_result = penvas::EditorApi::describe();
  return g_result.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* penvas_last_error() { return g_error.c_str(); }

}  // extern "C"
