// Implements the handoff routes; upload bodies are read asynchronously so a
// large one does not hold up the main loop, and never past the handoff's cap.
#include "handoff_scheme.hpp"

#include "app_origin.hpp"
#include "gobject_ptr.hpp"
#include "scheme_response.hpp"
#include "bridge/upload_length.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace markleaf::gtk {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// `why` is the body the page reads as the reason.
void refuse(WebKitURISchemeRequest* request, int status, std::string why) {
  finish_request(request, std::move(why), kText, status, true);
}

// The page showing in the requesting view is the app's, and the request did
// not come from another origin (a frame inside it).
bool from_app_page(WebKitURISchemeRequest* request) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  if (uri == nullptr || !is_app_url(uri)) return false;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  return origin == nullptr || std::string_view(origin) == kAppOrigin;
}

bool is_method(WebKitURISchemeRequest* request, std::string_view method) {
  const char* given = webkit_uri_scheme_request_get_http_method(request);
  return given != nullptr && method == given;
}

void serve_bytes(WebKitURISchemeRequest* request, std::string_view token, bridge::ByteHandoff& handoff) {
  if (!is_method(request, "GET")) return refuse(request, 405, "method not allowed");
  auto bytes = handoff.take(token);
  if (!bytes) return refuse(request, 404, "no such bytes");
  finish_request(request, std::move(*bytes), "application/octet-stream", 200, true);
}

// One upload in flight: the body is read in chunks straight into `bytes`,
// whose size never passes the room the handoff granted.
struct Upload {
  GObjectPtr<WebKitURISchemeRequest> request;
  GObjectPtr<GInputStream> body;
  std::shared_ptr<bridge::ByteHandoff> handoff;
  bridge::ByteHandoff::UploadRoom room;  // after `handoff`, which it refers to
  std::vector<std::uint8_t> bytes;
  std::size_t filled = 0;
  std::optional<std::size_t> stated;  // the length the page said the body has
};

// The page's script always states the length it sends; a body that keeps to
// it is the only one parked.
void refuse_wrong_length(Upload& upload, const char* how) {
  std::fprintf(stderr, "markleaf: refused an upload: the body is %s than the %zu bytes it stated\n", how,
               *upload.stated);
  refuse(upload.request.get(), 400, std::string("the body is ") + how + " than it said");
}

// The body turned out larger than the room left: what other uploads and
// uncollected payloads hold counts too.
void refuse_too_large(Upload& upload) {
  std::fprintf(stderr, "markleaf: refused an upload: the bytes held would pass %zu bytes\n",
               upload.handoff->capacity());
  refuse(upload.request.get(), 413,
         "the app holds too many bytes to take these (at most " + bridge::size_for_people(upload.handoff->capacity()) +
             " at once)");
}

void read_more(std::unique_ptr<Upload> upload);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Upload> upload{static_cast<Upload*>(data)};
  GError* error = nullptr;
  const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
  if (count < 0) {
    std::fprintf(stderr, "markleaf: could not read an upload: %s\n", error->message);
    g_error_free(error);
    return refuse(upload->request.get(), 500, "could not read the body");
  }
  if (count == 0) {
    if (upload->stated && upload->filled != *upload->stated) return refuse_wrong_length(*upload, "shorter");
    upload->bytes.resize(upload->filled);
    const std::string token = upload->handoff->put_upload(std::move(upload->room), std::move(upload->bytes));
    return finish_request(upload->request.get(), token, kText, 200, true);
  }
  upload->filled += static_cast<std::size_t>(count);
  read_more(std::move(upload));
}

void read_more(std::unique_ptr<Upload> upload) {
  if (upload->filled == upload->bytes.size()) {
    if (upload->stated) return refuse_wrong_length(*upload, "longer");
    // Room doubles as the body turns out larger, so the copies stay linear;
    // near the cap a last chunk may still fit. The buffer is exactly the room.
    auto& room = upload->room;
    if (!room.grow(std::max(kReadChunk, room.size())) && !room.grow(kReadChunk)) return refuse_too_large(*upload);
    upload->bytes.reserve(room.size());
    upload->bytes.resize(room.size());
  }
  // Taken before release(): arguments are evaluated in no set order.
  GInputStream* body = upload->body.get();
  void* into = upload->bytes.data() + upload->filled;
  const std::size_t room = upload->bytes.size() - upload->filled;
  g_input_stream_read_async(body, into, room, G_PRIORITY_DEFAULT, nullptr, on_read, upload.release());
}

void serve_upload(WebKitURISchemeRequest* request, const HandoffRoute& route) {
  if (!is_method(request, "POST")) return refuse(request, 405, "method not allowed");
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* caller = headers ? soup_message_headers_get_one(headers, "X-Markleaf-Bridge") : nullptr;
  if (caller == nullptr || route.bridge_token != caller) {
    std::fprintf(stderr, "markleaf: refused an upload (unknown caller)\n");
    return refuse(request, 403, "forbidden");
  }
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);  // transfer full
  if (body == nullptr) return finish_request(request, route.handoff->put({}), kText, 200, true);
  auto upload = std::make_unique<Upload>(Upload{
      GObjectPtr<WebKitURISchemeRequest>{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))},
      GObjectPtr<GInputStream>{body}, route.handoff, route.handoff->start_upload(), {}, 0, std::nullopt});
  // A stated size is taken up front (one more byte to see the end), so a body
  // that cannot fit is refused before any of it is read.
  const char* stated_text = soup_message_headers_get_one(headers, bridge::kUploadLengthHeader);
  const auto stated = stated_text ? bridge::parse_upload_length(stated_text) : std::nullopt;
  if (stated_text != nullptr && !stated) return refuse(request, 400, "bad length");
  if (stated && *stated > route.handoff->capacity()) {
    std::fprintf(stderr, "markleaf: refused an upload of %zu bytes before reading it: the cap is %zu bytes\n", *stated,
                 route.handoff->capacity());
    return refuse(request, 413, bridge::upload_too_large_text(*stated, route.handoff->capacity()));
  }
  if (stated) {
    upload->stated = stated;
    const std::size_t want = *stated + 1;
    if (!upload->room.grow(want)) return refuse_too_large(*upload);
    upload->bytes.reserve(want);
    upload->bytes.resize(want);
  }
  read_more(std::move(upload));
}

}  // namespace

void serve_handoff(WebKitURISchemeRequest* request, std::string_view path, const HandoffRoute& route) {
  if (!from_app_page(request)) {
    std::fprintf(stderr, "markleaf: refused a byte handoff request from outside the app's page\n");
    return refuse(request, 403, "forbidden");
  }
  if (path.starts_with(bridge::kHandoffBytesPath))
    return serve_bytes(request, path.substr(bridge::kHandoffBytesPath.size()), *route.handoff);
  if (path == upload_path(route.upload_key)) return serve_upload(request, route);
  if (path.starts_with(bridge::kHandoffUploadPath)) {
    std::fprintf(stderr, "markleaf: refused an upload (unknown address)\n");
    return refuse(request, 403, "forbidden");
  }
  refuse(request, 404, "not found");
}

}  // namespace markleaf::gtk
