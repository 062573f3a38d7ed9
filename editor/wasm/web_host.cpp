/*
 * Implements WebHost by sending each Host call to the JavaScript object at Module.penvasHosts[id_]
 * through the EM_JS functions above. Strings go out as NUL-terminated UTF-8 pointers into module
 * memory, which the script reads with UTF8ToString. Results come back through heap views (HEAPU8,
 * HEAPF64) or as a string the script allocates with _malloc and the C++ side frees. Text
 * measurement sends its request as JSON and reads back two doubles.
 */
#include "web_host.hpp"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

// clang-format off
EM_JS(void, penvas_js_random_bytes, (int host, unsigned char* ptr, int length), {
  Module.penvasHosts[host].randomBytes(HEAPU8.subarray(ptr, ptr + length));
});
EM_JS(double, penvas_js_now, (int host), {
  return Module.penvasHosts[host].now();
});
// `out` is a byte address of doubles: shifting it right by 3 gives its index in the 8-byte HEAPF64
// view, so w lands in out[0] and h in out[1].
EM_JS(void, penvas_js_measure_text, (int host, const char* request, double* out), {
  const size = Module.penvasHosts[host].measureText(JSON.parse(UTF8ToString(request)));
  HEAPF64[out >> 3] = size.w;
  HEAPF64[(out >> 3) + 1] = size.h;
});
// Null or undefined comes back as a null pointer; otherwise the text is copied into a _malloc
// buffer sized with room for the terminator, which storage_get frees.
EM_JS(char*, penvas_js_storage_get, (int host, const char* key), {
  const value = Module.penvasHosts[host].storageGet(UTF8ToString(key));
  if (value === null || value === undefined) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const ptr = _malloc(size);
  stringToUTF8(value, ptr, size);
  return ptr;
});
EM_JS(void, penvas_js_storage_set, (int host, const char* key, const char* value), {
  Module.penvasHosts[host].storageSet(UTF8ToString(key), UTF8ToString(value));
});
EM_JS(void, penvas_js_warn, (int host, const char* message), {
  Module.penvasHosts[host].warn(UTF8ToString(message));
});
EM_JS(void, penvas_js_change, (int host, const char* json), {
  Module.penvasHosts[host].onChange(UTF8ToString(json));
});
EM_JS(void, penvas_js_event, (int host, const char* name, const char* json), {
  Module.penvasHosts[host].onEvent(UTF8ToString(name), UTF8ToString(json));
});
// clang-format on

namespace penvas::wasm {

void WebHost::random_bytes(std::span<std::uint8_t> out) {
  penvas_js_random_bytes(id_, out.data(), static_cast<int>(out.size()));
}

double WebHost::now_ms() { return penvas_js_now(id_); }

MeasuredSize WebHost::measure_text(const TextMeasureRequest& request) {
  // An absent max_width is sent as JSON null rather than left out.
  nlohmann::json json = {{"html", request.html},
                         {"fontFamily", request.font_family},
                         {"fontSize", request.font_size},
                         {"lineHeight", request.line_height},
                         {"maxWidth", request.max_width ? nlohmann::json(*request.max_width) : nlohmann::json(nullptr)},
                         {"fontWeight", request.font_weight},
                         {"fontStyle", request.font_style},
                         {"padding", request.padding}};
  // Zero-initialised, so the size reads 0 by 0 if the script writes neither slot.
  double out[2] = {0, 0};
  penvas_js_measure_text(id_, json.dump().c_str(), out);
  return {out[0], out[1]};
}

std::optional<std::string> WebHost::storage_get(std::string_view key) {
  char* value = penvas_js_storage_get(id_, std::string(key).c_str());
  if (value == nullptr) return std::nullopt;
  std::string result(value);
  // The text is copied into `result` before the buffer from the module's _malloc is released with
  // std::free.
  std::free(value);
  return result;
}

void WebHost::storage_set(std::string_view key, std::string_view value) {
  penvas_js_storage_set(id_, std::string(key).c_str(), std::string(value).c_str());
}

void WebHost::log_warning(std::string_view message) { penvas_js_warn(id_, std::string(message).c_str()); }

void WebHost::deliver_change(const std::string& json) { penvas_js_change(id_, json.c_str()); }

void WebHost::deliver_event(std::string_view event, const std::string& json) {
  penvas_js_event(id_, std::string(event).c_str(), json.c_str());
}

}  // namespace penvas::wasm
