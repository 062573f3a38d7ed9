// Implements the page side of the bridge transport as JavaScript text.
#include "bridge_script.hpp"

namespace markleaf::gtk {
namespace {

// Calls carry a request id; answers find their promise by it, in any order.
// Ids start at a random point so that an answer meant for a page that has
// since been reloaded cannot settle a new call.
constexpr std::string_view kScript = R"JS((() => {
  const token = "@TOKEN@";
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@HANDLER@;
  if (!channel) return;
  const pending = new Map();
  let nextId = crypto.getRandomValues(new Uint32Array(1))[0] * 1024 + 1;
  Object.defineProperty(window, '__SHELL_ANSWER__', {
    value: (id, ok, value) => {
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      (ok ? call.resolve : call.reject)(value);
    },
  });
  Object.defineProperty(window, '__SHELL_INTERNALS__', {
    enumerable: true,
    value: Object.freeze({
      invoke(cmd, args = {}, options) {
        return new Promise((resolve, reject) => {
          const id = nextId++;
          pending.set(id, { resolve, reject });
          try {
            channel.postMessage(JSON.stringify({ token, id, cmd: String(cmd), args: args ?? {}, options: options ?? null }));
          } catch (error) {
            pending.delete(id);
            reject(String(error));
          }
        });
      },
    }),
  });
})();)JS";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string bridge_user_script(std::string_view token) {
  std::string script(kScript);
  replace_all(script, "@TOKEN@", token);
  replace_all(script, "@HANDLER@", kBridgeHandlerName);
  return script;
}

std::string bridge_answer_script(std::uint64_t id, bool ok, const nlohmann::json& value) {
  // JSON text is a JavaScript expression; dump() escapes what a string needs.
  return "window.__SHELL_ANSWER__ && window.__SHELL_ANSWER__(" + std::to_string(id) + ", " +
         (ok ? "true" : "false") + ", " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
}

}  // namespace markleaf::gtk
