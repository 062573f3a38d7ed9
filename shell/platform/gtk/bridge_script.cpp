// Implements the page side of the bridge transport as JavaScript text.
#include "bridge_script.hpp"

#include "bridge/base64.hpp"
#include "bridge/binary_values.hpp"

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
  // Byte arrays cross as base64 both ways (a JSON number per byte is slow to
  // write and to parse for a screenshot); the page gets a Uint8Array back and
  // may send a Uint8Array or an array of numbers.
  const toBase64 = (bytes) => {
    if (typeof bytes.toBase64 === 'function') return bytes.toBase64();
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  };
  const fromBase64 = (text) => {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  const encode = (key, value) => (value instanceof Uint8Array ? { $bytes: toBase64(value) } : value);
  Object.defineProperty(window, '__SHELL_ANSWER__', {
    value: (id, ok, value, base64) => {
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      (ok ? call.resolve : call.reject)(base64 ? fromBase64(value) : value);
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
            channel.postMessage(JSON.stringify({ token, id, cmd: String(cmd), args: args ?? {}, options: options ?? null }, encode));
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
  const std::string head =
      "window.__SHELL_ANSWER__ && window.__SHELL_ANSWER__(" + std::to_string(id) + ", " + (ok ? "true" : "false");
  // Base64 has no character that needs escaping in a JavaScript string.
  if (value.is_binary()) return head + ", \"" + bridge::base64_encode(value.get_binary()) + "\", true);";
  // JSON text is a JavaScript expression; dump() escapes what a string needs.
  // Bytes nested deeper than the answer itself are written as arrays.
  return head + ", " +
         bridge::with_byte_arrays(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
}

}  // namespace markleaf::gtk
