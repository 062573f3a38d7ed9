// Implements finish_request over a GBytes that owns the body.
#include "scheme_response.hpp"

#include "gobject_ptr.hpp"

#include <memory>

namespace markleaf::gtk {
namespace {

// GBytes' free function: it wraps the heap buffer back into a unique_ptr, which deletes it when
// the bytes are released.
template <typename Buffer>
void free_buffer(gpointer buffer) {
  std::unique_ptr<Buffer>{static_cast<Buffer*>(buffer)};
}

template <typename Buffer>
void finish(WebKitURISchemeRequest* request, Buffer body, const char* content_type, int status, bool no_store) {
  // Moving the body to the heap keeps data() pointing at the same storage until the GBytes frees
  // it, so the body is never copied. Size and data are read before release() hands the buffer
  // over.
  auto owned = std::make_unique<Buffer>(std::move(body));
  const auto size = owned->size();
  const void* data = owned->data();
  GBytes* bytes = g_bytes_new_with_free_func(data, size, free_buffer<Buffer>, owned.release());
  GObjectPtr<GInputStream> stream{g_memory_input_stream_new_from_bytes(bytes)};
  // The memory stream keeps its own reference to the bytes, so dropping this one leaves the buffer
  // alive until the stream is done.
  g_bytes_unref(bytes);
  // Passing the real size gives the response a known content length.
  GObjectPtr<WebKitURISchemeResponse> response{webkit_uri_scheme_response_new(stream.get(), static_cast<gssize>(size))};
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  // fetch() sees only explicit headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", content_type);
  if (no_store) soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void finish_request(WebKitURISchemeRequest* request, std::string body, const char* content_type, int status,
                    bool no_store) {
  finish(request, std::move(body), content_type, status, no_store);
}

void finish_request(WebKitURISchemeRequest* request, std::vector<std::uint8_t> body, const char* content_type,
                    int status, bool no_store) {
  finish(request, std::move(body), content_type, status, no_store);
}

}  // namespace markleaf::gtk
