// Implements the page side of the bridge transport as JavaScript text.
#include "bridge_script.hpp"

#include "app_origin.hpp"
#include "bridge/base64.hpp"
#include "bridge/binary_values.hpp"
#include "bridge/byte_handoff.hpp"
#include "bridge/upload_length.hpp"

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
  // may send a Uint8Array or an array of numbers. Large ones go around the
  // message through the app's scheme and only a token crosses.
  const handoffMin = @HANDOFF_MIN@;
  const bytesUrl = "@BYTES_URL@";
  const uploadUrl = "@UPLOAD_URL@";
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
  const failure = (what, error) => `${what}: ${error && error.message ? error.message : String(error)}`;
  const fetchBytes = (handoff) =>
    fetch(bytesUrl + handoff, { cache: 'no-store' }).then((response) => {
      if (!response.ok) throw new Error(`status ${response.status}`);
      return response.arrayBuffer();
    }).then((buffer) => new Uint8Array(buffer));
  // Bytes the handoff could never hold are refused here, before megabytes
  // are copied across only to be turned down; the shell checks again.
  const handoffMax = @HANDOFF_MAX@;
  const sizeText = (n) =>
    n < 1024 ? `${n} bytes`
      : n < 1048576 ? `${Math.floor(n / 1024)} KiB`
      : n % 1048576 === 0 ? `${n / 1048576} MiB` : `${(n / 1048576).toFixed(1)} MiB`;
  const upload = (bytes) => {
    if (bytes.length > handoffMax)
      return Promise.reject(new Error(`${sizeText(bytes.length)} is more than the ${sizeText(handoffMax)} the app takes at once`));
    const headers = { 'X-Markleaf-Bridge': token, '@LENGTH_HEADER@': String(bytes.length) };
    return fetch(uploadUrl, { method: 'POST', body: bytes, cache: 'no-store', headers }).then((response) => {
      if (response.ok) return response.text();
      // A refusal's body is its reason.
      const status = `status ${response.status}`;
      return response.text().then((why) => { throw new Error(why || status); }, () => { throw new Error(status); });
    });
  };
  Object.defineProperty(window, '__SHELL_ANSWER__', {
    value: (id, ok, value, form) => {
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      const settle = ok ? call.resolve : call.reject;
      if (form === 'fetch') {
        fetchBytes(value).then(settle, (error) => call.reject(failure('Could not fetch the answer\'s bytes from the shell', error)));
      } else {
        settle(form ? fromBase64(value) : value);
      }
    },
  });
  // Calls leave in the order they were made: once one waits for an upload,
  // later ones queue behind it.
  let queue = null;
  const enqueue = (step) => {
    const next = (queue || Promise.resolve()).then(step);
    queue = next;
    next.then(() => { if (queue === next) queue = null; });
  };
  const largeKeys = (args) =>
    args !== null && typeof args === 'object' && !Array.isArray(args)
      ? Object.keys(args).filter((key) => args[key] instanceof Uint8Array && args[key].length >= handoffMin)
      : [];
  Object.defineProperty(window, '__SHELL_INTERNALS__', {
    enumerable: true,
    value: Object.freeze({
      invoke(cmd, args = {}, options) {
        return new Promise((resolve, reject) => {
          const id = nextId++;
          pending.set(id, { resolve, reject });
          const fail = (error) => {
            pending.delete(id);
            reject(String(error));
          };
          const post = (sent) => {
            try {
              channel.postMessage(JSON.stringify({ token, id, cmd: String(cmd), args: sent, options: options ?? null }, encode));
            } catch (error) {
              fail(error);
            }
          };
          const given = args ?? {};
          const large = largeKeys(given);
          if (large.length === 0 && queue === null) return post(given);
          enqueue(() =>
            Promise.all(large.map((key) => upload(given[key]).then((handoff) => [key, handoff]))).then(
              (uploaded) => {
                const sent = uploaded.length > 0 ? { ...given } : given;
                for (const [key, handoff] of uploaded) sent[key] = { $upload: handoff };
                post(sent);
              },
              (error) => fail(failure('Could not hand the bytes to the shell', error)),
            ),
          );
        });
      },
    }),
  });
})();)JS";

// Replaces every occurrence of from. The search restarts after the inserted text, so a replacement
// that contains from is not scanned again.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Leaves the call open after ok; each caller appends the value, an optional form and the closing
// ");". Example: id 7 with ok true gives "window.__SHELL_ANSWER__ && window.__SHELL_ANSWER__(7,
// true". The leading check turns the answer into a no-op on a page where the script returned early
// and never defined __SHELL_ANSWER__.
std::string answer_head(std::uint64_t id, bool ok) {
  return "window.__SHELL_ANSWER__ && window.__SHELL_ANSWER__(" + std::to_string(id) + ", " + (ok ? "true" : "false");
}

}  // namespace

// TOKEN, BYTES_URL and UPLOAD_URL land inside double-quoted JavaScript strings, LENGTH_HEADER
// inside a single-quoted key, and both handoff limits as bare numbers, so these values go in
// unescaped.
std::string bridge_user_script(std::string_view token, std::size_t handoff_capacity, std::string_view upload_url) {
  std::string script(kScript);
  // The page sends the token back in every message and in the X-Markleaf-Bridge header of each
  // upload.
  replace_all(script, "@TOKEN@", token);
  replace_all(script, "@HANDLER@", kBridgeHandlerName);
  // Byte arrays at least kHandoffMinBytes long, and only in a top-level args object, are uploaded
  // instead of sent inline as base64.
  replace_all(script, "@HANDOFF_MIN@", std::to_string(bridge::kHandoffMinBytes));
  // handoff_capacity becomes handoffMax, the size above which the page rejects an upload before
  // sending it.
  replace_all(script, "@HANDOFF_MAX@", std::to_string(handoff_capacity));
  replace_all(script, "@LENGTH_HEADER@", bridge::kUploadLengthHeader);
  // bytesUrl is a full URL on the app origin; the page appends a handoff token to it to fetch an
  // answer's bytes.
  replace_all(script, "@BYTES_URL@", app_url(bridge::kHandoffBytesPath));
  replace_all(script, "@UPLOAD_URL@", upload_url);
  return script;
}

// Binary values take the base64 path with form true, which makes the page decode them to a
// Uint8Array. Any other value goes with no form, so the page settles with it as parsed JavaScript.
// The replace handler writes invalid UTF-8 in strings as the replacement character, where dump
// would otherwise throw.
std::string bridge_answer_script(std::uint64_t id, bool ok, const nlohmann::json& value) {
  const std::string head = answer_head(id, ok);
  // Base64 has no character that needs escaping in a JavaScript string.
  if (value.is_binary()) return head + ", \"" + bridge::base64_encode(value.get_binary()) + "\", true);";
  // JSON text is a JavaScript expression; dump() escapes what a string needs.
  // Bytes nested deeper than the answer itself are written as arrays.
  return head + ", " +
         bridge::with_byte_arrays(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
}

// The form "fetch" tells the page to load the bytes from bytesUrl plus this token. ok still
// decides whether the fetched bytes resolve or reject the call, while a failed fetch rejects it.
std::string bridge_fetch_answer_script(std::uint64_t id, bool ok, std::string_view handoff_token) {
  // The token is hex: nothing in it needs escaping.
  return answer_head(id, ok) + ", \"" + std::string(handoff_token) + "\", \"fetch\");";
}

}  // namespace markleaf::gtk
