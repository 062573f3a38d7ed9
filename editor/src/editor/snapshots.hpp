#pragma once

// The document and session as a snapshot, and loading one in place of the
// current document.

#include "store/json.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace penvas {

class Editor;

class Snapshots {
 public:
  explicit Snapshots(Editor& editor) : editor_(editor) {}

  // {document: {store, schema}, session: {...}}; fails with "Session state is
  // not ready yet" before the instance record exists.
  [[nodiscard]] Json get() const;
  // get() as JSON text, written without building the tree.
  [[nodiscard]] std::string get_text() const;
  // Replaces the document; the undo history starts anew.
  void load(const Json& snapshot, bool force_overwrite_session_state = false);
  // load() of a snapshot given as JSON text; fails as it would.
  void load_text(std::string_view snapshot, bool force_overwrite_session_state = false);

 private:
  [[nodiscard]] Json session_state() const;
  void apply_session_state(const Json& session, bool force);
  // Replaces the document by `load_store` (which loads the store) and applies
  // the snapshot's session state.
  void load_document(const std::function<void()>& load_store, const Json& session, bool force);

  Editor& editor_;
};

}  // namespace penvas
