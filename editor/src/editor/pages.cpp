/*
 * Carries out page operations for the editor it holds by reference, reaching the store, host,
 * index and history only through that editor. Listing sorts by index. Switching, creating,
 * removing and renaming each write inside editor_.run, and all but switching do nothing in
 * read-only mode. Because editor_ is a reference, the editor must outlive the Pages object.
 */
#include "editor/pages.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

std::vector<const PageRecord*> Pages::all() const {
  std::vector<const PageRecord*> pages;
  for (const auto& id : editor_.store().ids_of_type("page")) pages.push_back(editor_.store().get_as<PageRecord>(id));
  std::sort(pages.begin(), pages.end(), [](const PageRecord* a, const PageRecord* b) {
    // The id breaks ties between equal indexes, so the order stays fixed.
    return a->index != b->index ? a->index < b->index : a->id < b->id;
  });
  return pages;
}

void Pages::set_current(const std::string& page_id) {
  // A missing page only logs a warning, and the current page stays as it was.
  if (!editor_.store().get_as<PageRecord>(page_id)) {
    editor_.host().log_warning("Tried to set the current page id to a page that doesn't exist.");
    return;
  }
  editor_.run(
      [&] {
        InstanceRecord next = editor_.get_instance_state();
        if (next.currentPageId == page_id) return;
        next.currentPageId = page_id;
        editor_.store().put({next});
      },
      {HistoryMode::record_preserve_redo_stack, std::nullopt});
}

std::optional<std::string> Pages::create(std::string name, std::optional<std::string> id) {
  if (editor_.is_readonly()) return std::nullopt;
  const auto pages = all();
  // kMaxPages is 40, so a 41st page is refused with nullopt and nothing is written.
  if (pages.size() >= kMaxPages) return std::nullopt;
  PageRecord page;
  page.id = id ? *id : editor_.create_id("page");
  page.name = std::move(name);
  page.index = jittered_key_between(pages.empty() ? KeyBound(std::nullopt) : KeyBound(pages.back()->index),
                                    std::nullopt, [this] { return editor_.random_bit(); });
  editor_.run([&] { editor_.store().put({page}); });
  return page.id;
}

void Pages::remove(const std::string& page_id) {
  if (editor_.is_readonly() || !editor_.store().get_as<PageRecord>(page_id)) return;
  if (all().size() <= 1) return;  // the drawing always keeps one page
  editor_.run([&] {
    std::vector<std::string> doomed;
    // Shape ids come from the editor's shape index. They are removed before the page, inside the
    // same run.
    for (const auto& id : editor_.shape_index().shapes_on_page(page_id)) doomed.push_back(id);
    editor_.store().remove(doomed);
    editor_.store().remove({page_id});
  });
}

void Pages::rename(const std::string& page_id, std::string name) {
  const auto* page = editor_.store().get_as<PageRecord>(page_id);
  if (editor_.is_readonly() || page == nullptr) return;
  editor_.run([&] {
    // Copies the stored page and replaces only its name.
    PageRecord next = *page;
    next.name = std::move(name);
    editor_.store().put({next});
  });
}

}  // namespace penvas
