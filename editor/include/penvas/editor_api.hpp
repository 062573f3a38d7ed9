#pragma once

// The editor core's JSON surface, used by the WebAssembly bindings. Every call
// names a method and passes its arguments as one JSON object; the answer is a
// JSON text {"ok": value} or {"error": {"code", "message"}}. Calls never
// throw. Every method's argument and result types are described by
// describe(), from which the TypeScript declarations are generated.

#include "penvas/host.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace penvas {

class Editor;

class EditorApi {
 public:
  // Called after every flush with {"changes": diff, "source": "user"|"remote"}.
  using ChangeSink = std::function<void(const std::string& json)>;
  // Called for editor events ("max-shapes", "crash", ...) with the payload.
  using EventSink = std::function<void(std::string_view event, const std::string& json)>;

  // `options_json`: {} or {"snapshot": snapshot}. Throws std::exception when
  // the snapshot cannot be loaded (the bindings turn that into an error).
  EditorApi(Host& host, std::string_view options_json, ChangeSink on_change, EventSink on_event);
  ~EditorApi();
  EditorApi(const EditorApi&) = delete;
  EditorApi& operator=(const EditorApi&) = delete;

  [[nodiscard]] std::string call(std::string_view method, std::string_view args_json);

  [[nodiscard]] Editor& editor() { return *editor_; }

  // {"methods": {name: {"args": type, "result": type}}, "types": {name: type}}
  // in the description language of editor/api_types.hpp.
  [[nodiscard]] static std::string describe();

  // Diffs are only turned into JSON while someone listens ("setSubscribed").
  [[nodiscard]] bool subscribed() const { return *subscribed_; }

 private:
  std::unique_ptr<Editor> editor_;
  std::shared_ptr<bool> subscribed_ = std::make_shared<bool>(false);
  Host& host_;
};

}  // namespace penvas
