// Implements BridgeTransport over a WebKit script message handler.
#include "bridge_transport.hpp"

#include "app_origin.hpp"
#include "bridge_script.hpp"
#include "upload_rule.hpp"
#include "bridge/binary_values.hpp"
#include "bridge/bridge_call.hpp"
#include "gobject_ptr.hpp"

#include <cstdio>

namespace markleaf::gtk {
namespace {

// Builds a 32-character lowercase hex string from four g_random_int draws of eight zero-padded hex
// digits each; the constructor calls it twice, so the call token and the upload key are separate
// values made fresh for every run.
std::string random_token() {
  std::string token;
  for (int i = 0; i < 4; ++i) {
    // Nine bytes: eight hex digits plus the NUL that snprintf always writes.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", g_random_int());
    token += part;
  }
  return token;
}

// A null uri, from a non-string message or a missing view, is logged as "nothing".
void refuse(const char* why, const char* uri) {
  std::fprintf(stderr, "markleaf: refused a bridge call (%s) while showing %s\n", why, uri ? uri : "nothing");
}

}  // namespace

// For key "ab12" this gives kHandoffUploadPath followed by "/ab12"; install passes the result
// through app_url to make the address that the rule and the script share.
std::string upload_path(std::string_view upload_key) {
  return std::string(bridge::kHandoffUploadPath) + "/" + std::string(upload_key);
}

BridgeTransport::BridgeTransport(const bridge::Dispatcher& dispatcher)
    : dispatcher_(dispatcher), token_(random_token()), upload_key_(random_token()) {}

void BridgeTransport::install(WebKitUserContentManager* content, const std::filesystem::path& rules_dir) {
  const std::string pattern = app_url("/*");
  // WebKit expects a NULL-terminated list; the user script is injected only into pages whose URL
  // matches the app origin.
  const gchar* const allow[] = {pattern.c_str(), nullptr};
  const std::string upload_url = app_url(upload_path(upload_key_));
  // The same upload_url goes to the request rule and into the script, so the page uploads to
  // exactly the address the rule lets through.
  keep_requests_off_uploads(content, rules_dir, upload_url);
  const std::string source = bridge_user_script(token_, handoff_->capacity(), upload_url);
  // Injected into the top frame only, so iframes never receive the token.
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference once the script is added, so ours is dropped at
  // once.
  webkit_user_script_unref(script);

  const std::string handler(kBridgeHandlerName);
  // The detailed signal name makes on_message fire only for messages posted to this handler;
  // `this` is the callback data.
  const std::string signal = "script-message-received::" + handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler(content, handler.c_str());
}

void BridgeTransport::attach(WebKitWebView* view) {
  view_ = view;
  // The destroy handler clears view_, which handle and answer test before touching the view, so
  // late callbacks neither read its URI nor run script in it.
  g_signal_connect_swapped(view, "destroy", G_CALLBACK(+[](BridgeTransport* self) { self->view_ = nullptr; }), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
}

void BridgeTransport::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // From the commit on, the view shows a new document; what the old one asked
  // for is no longer its business.
  if (event == WEBKIT_LOAD_COMMITTED) ++static_cast<BridgeTransport*>(self)->load_;
}

void BridgeTransport::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  // Only string messages are accepted; GCharPtr frees the copied text after handle returns.
  if (!jsc_value_is_string(message)) return refuse("not a call", nullptr);
  GCharPtr text{jsc_value_to_string(message)};
  static_cast<BridgeTransport*>(self)->handle(text.get());
}

void BridgeTransport::handle(const std::string& text) {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  // The origin check comes before the token is read; a RefusedCall is only logged, but a
  // FailedCall still carries an id and gets a rejection.
  if (uri == nullptr || !is_app_url(uri)) return refuse("foreign origin", uri);
  auto read = bridge::read_bridge_call(text, token_);
  if (const auto* refused = std::get_if<bridge::RefusedCall>(&read)) return refuse(refused->why, uri);
  // Answers belong to the page that asked: the one from this load.
  const std::uint64_t load = load_;
  if (const auto* failed = std::get_if<bridge::FailedCall>(&read))
    return answer(load, failed->id, bridge::fail(failed->message));
  auto& call = std::get<bridge::BridgeCall>(read);
  // Base64 arguments are decoded first, then arguments that name uploaded bytes are filled from
  // the handoff, so the dispatcher sees plain values.
  bridge::unpack_base64_args(call.args);
  bridge::take_uploaded_args(call.args, *handoff_);
  // The dispatcher may answer later; the lambda keeps the load count from the moment of the call
  // for answer to compare.
  dispatcher_.dispatch(call.cmd, call.args, [this, load, request = call.id](bridge::CommandOutcome outcome) {
    answer(load, request, std::move(outcome));
  });
}

void BridgeTransport::answer(std::uint64_t load, std::uint64_t id, bridge::CommandOutcome outcome) {
  if (view_ == nullptr) return;
  const char* uri = webkit_web_view_get_uri(view_);
  // Example: a call made while load_ is 3; the page navigates and the commit raises load_ to 4;
  // answer(3, …) no longer matches and is dropped.
  if (load != load_ || uri == nullptr || !is_app_url(uri)) {
    std::fprintf(stderr, "markleaf: dropped the answer to call %llu: the page that made it is gone\n",
                 static_cast<unsigned long long>(id));
    return;
  }
  const bool ok = bridge::succeeded(outcome);
  nlohmann::json value = ok ? std::move(std::get<nlohmann::json>(outcome))
                            : nlohmann::json(std::get<bridge::CommandError>(outcome).message);
  std::string script;
  // Binaries of at least kHandoffMinBytes are parked in the handoff and fetched by token; smaller
  // binaries and all other JSON go inline in the answer script.
  if (value.is_binary() && value.get_binary().size() >= bridge::kHandoffMinBytes) {
    // Moved, not copied: a screenshot is megabytes.
    std::vector<std::uint8_t> bytes = std::move(static_cast<std::vector<std::uint8_t>&>(value.get_binary()));
    script = bridge_fetch_answer_script(id, ok, handoff_->put(std::move(bytes)));
  } else {
    script = bridge_answer_script(id, ok, value);
  }
  // No cancellable and no callback: the script's result is not awaited.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace markleaf::gtk
