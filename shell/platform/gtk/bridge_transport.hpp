// Carries page calls from the script message handler to the dispatcher and
// answers back into the page. Only the app's origin in the main frame, holding
// this run's token, may call; anything else is refused and logged.
#pragma once

#include "bridge/dispatcher.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace markleaf::gtk {

class BridgeTransport {
 public:
  // `dispatcher` must outlive the transport.
  explicit BridgeTransport(const bridge::Dispatcher& dispatcher);
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  // Adds the user script and the message handler to `content`; call before the
  // web view loads. The transport must outlive `content`'s signal connections.
  void install(WebKitUserContentManager* content);
  // The view whose main frame is checked and answered; set once it exists.
  // Answers that arrive after the view is gone are dropped.
  void attach(WebKitWebView* view);

 private:
  static void on_message(WebKitUserContentManager* content, WebKitJavascriptResult* result, gpointer self);
  void handle(const std::string& text);
  void answer(std::uint64_t id, const bridge::CommandOutcome& outcome);

  const bridge::Dispatcher& dispatcher_;
  std::string token_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace markleaf::gtk
