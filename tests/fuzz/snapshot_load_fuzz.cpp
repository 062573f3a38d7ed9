// Any text as a snapshot, through both ways the page hands one over (the
// editor's start options and loadSnapshot): it either loads into a store that
// keeps its invariants and writes itself back out as the same document, or is
// refused with an error.
#include "builtin/builtin_parts.hpp"
#include "editor_fixture.hpp"
#include "penvas/editor_api.hpp"
#include "support/fake_host.hpp"
#include "support/store_invariants.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

void check_loaded(penvas::Editor& editor) {
  if (const auto broken = penvas::testing::broken_store_invariant(editor)) markleaf::fuzz::fail(*broken);
  // What was accepted must load again to the very same document.
  const std::string written = editor.snapshots().get_text();
  penvas::testing::FakeHost host;
  penvas::Editor again(host, penvas::builtin_parts());
  try {
    again.snapshots().load_text(written);
  } catch (const std::exception& error) {
    markleaf::fuzz::fail(std::string("a written snapshot does not load: ") + error.what());
  }
  // Compared as values: the store writes its records in its hash table's
  // order, which follows the order they were put in, and a JSON object's
  // members have no order.
  if (penvas::Json::parse(again.snapshots().get_text()) != penvas::Json::parse(written))
    markleaf::fuzz::fail("a written snapshot changes when loaded again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    penvas::testing::FakeHost host;
    try {
      penvas::EditorApi api(host, "{\"snapshot\":" + text + "}", [](const std::string&) {},
                            [](std::string_view, const std::string&) {});
      check_loaded(api.editor());
    } catch (const std::exception&) {
      // Refused with a reason: the page shows it.
    }
  }
  {
    penvas::testing::FakeHost host;
    penvas::Editor editor(host, penvas::builtin_parts());
    markleaf::fuzz::add_sample_shapes(editor);
    try {
      editor.snapshots().load_text(text);
    } catch (const std::exception&) {
      // A refused snapshot leaves the document as it was.
      if (!editor.get_shape("shape:box")) markleaf::fuzz::fail("a refused snapshot changed the document");
      if (const auto broken = penvas::testing::broken_store_invariant(editor)) markleaf::fuzz::fail(*broken);
      return 0;
    }
    check_loaded(editor);
  }
  return 0;
}
