// Carries page calls from the script message handler to the dispatcher and
// answers back into the page. Only the app's origin in the main frame, holding
// this run's token, may call; anything else is refused and logged. An answer
// goes only to the document that asked; once the view has loaded another, it
// is dropped. Large byte
// payloads go around the messages through a byte handoff that the asset
// scheme serves (see handoff_route).
#pragma once

#include "bridge/byte_handoff.hpp"
#include "bridge/dispatcher.hpp"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace markleaf::gtk {

// What the asset scheme needs to serve the bridge's byte payloads: the store,
// the per-run token an upload must carry, and the per-run key of the one
// upload address the web view lets requests reach (upload_path).
struct HandoffRoute {
  std::shared_ptr<bridge::ByteHandoff> handoff;
  std::string bridge_token;
  std::string upload_key;
};

// The upload address's path: /.bridge/upload/<key>.
[[nodiscard]] std::string upload_path(std::string_view upload_key);

class BridgeTransport {
 public:
  // `dispatcher` must outlive the transport.
  explicit BridgeTransport(const bridge::Dispatcher& dispatcher);
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  // Adds the user script, the message handler and the rule that keeps the
  // page's requests off the upload address unless they name its key (the
  // rule is compiled into `rules_dir`, and holds from a moment after) to
  // `content`; call before the web view loads. The transport must outlive
  // `content`'s signal connections.
  void install(WebKitUserContentManager* content, const std::filesystem::path& rules_dir);
  // The view whose main frame is checked and answered; set once it exists.
  // Answers that arrive after the view is gone are dropped.
  void attach(WebKitWebView* view);
  [[nodiscard]] HandoffRoute handoff_route() const { return {handoff_, token_, upload_key_}; }

 private:
  static void on_message(WebKitUserContentManager* content, WebKitJavascriptResult* result, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  void handle(const std::string& text);
  // Delivers the answer only while the view still shows the document of the
  // load `load` that made the call.
  void answer(std::uint64_t load, std::uint64_t id, bridge::CommandOutcome outcome);

  const bridge::Dispatcher& dispatcher_;
  std::string token_;
  // Names the upload address. Page scripts can see the addresses the page
  // fetched, so this is not the token: knowing it only lets a request reach
  // the token check.
  std::string upload_key_;
  std::shared_ptr<bridge::ByteHandoff> handoff_ = std::make_shared<bridge::ByteHandoff>();
  WebKitWebView* view_ = nullptr;
  std::uint64_t load_ = 0;  // counts the documents the view has committed
};

}  // namespace markleaf::gtk
