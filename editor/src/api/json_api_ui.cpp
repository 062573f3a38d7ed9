/*
 * Binds the user-interface methods: listing the editor's tools, each with whether it can be
 * locked, and clearing everything through clear_all.
 */
#include "editor/clear_all.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"

namespace penvas {

namespace {

struct ToolValue {
  static constexpr const char* kApiName = "ToolInfo";
  std::string id;
  bool lockable = false;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("lockable", s.lockable);
  }
};

}  // namespace

void add_ui_handlers(ApiTable& t) {
  // The user interface shows buttons for these tools only.
  add_method(t, "getTools", [](Editor& e, const NoArgs&) {
    std::vector<ToolValue> out;
    // Each id is moved out of the list tool_infos returned.
    for (auto& tool : tool_infos(e)) out.push_back({std::move(tool.id), tool.lockable});
    return out;
  });
  add_method(t, "clearAll", [](Editor& e, const NoArgs&) { clear_all(e); });
}

}  // namespace penvas
