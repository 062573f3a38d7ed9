/*
 * Implements the editor's page operations on its store: listing pages in order, switching the
 * current page, and creating, deleting and renaming pages. Every change is made inside run, so it
 * forms one operation. create_page, delete_page and rename_page do nothing in read-only mode,
 * while set_current_page has no such check.
 */
#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

std::vector<const PageRecord*> Editor::get_pages() const {
  std::vector<const PageRecord*> pages;
  for (const auto& id : store_.ids_of_type("page")) pages.push_back(store_.get_as<PageRecord>(id));
  std::sort(pages.begin(), pages.end(), [](const PageRecord* a, const PageRecord* b) {
    // Pages sort by their fractional index, and the id breaks ties so that equal indexes still
    // give one fixed order.
    return a->index != b->index ? a->index < b->index : a->id < b->id;
  });
  return pages;
}

const std::string& Editor::get_current_page_id() const { return get_instance_state().currentPageId; }

Editor& Editor::set_current_page(const std::string& page_id) {
  if (!store_.get_as<PageRecord>(page_id)) {
    host_.log_warning("Tried to set the current page id to a page that doesn't exist.");
    return *this;
  }
  // The switch is recorded in history while keeping the redo stack. It is skipped when the page is
  // already current, so no empty change is written.
  run(
      [&] {
        InstanceRecord next = get_instance_state();
        if (next.currentPageId == page_id) return;
        next.currentPageId = page_id;
        store_.put({next});
      },
      {HistoryMode::record_preserve_redo_stack, std::nullopt});
  return *this;
}

std::optional<std::string> Editor::create_page(std::string name, std::optional<std::string> id) {
  if (is_readonly()) return std::nullopt;
  const auto pages = get_pages();
  if (pages.size() >= kMaxPages) return std::nullopt;
  PageRecord page;
  page.id = id ? *id : create_id("page");
  page.name = std::move(name);
  // The new key lies after the last page's index, or has no lower bound when there are no pages.
  // Bits from random_ add jitter to the key.
  page.index = jittered_key_between(pages.empty() ? KeyBound(std::nullopt) : KeyBound(pages.back()->index),
                                    std::nullopt, [this] { return random_.bit(); });
  run([&] { store_.put({page}); });
  return page.id;
}

Editor& Editor::delete_page(const std::string& page_id) {
  if (is_readonly() || !store_.get_as<PageRecord>(page_id)) return *this;
  if (get_pages().size() <= 1) return *this;  // the drawing always keeps one page
  run([&] {
    std::vector<std::string> doomed;
    // The page's shape ids are gathered from the index first. They are removed before the page
    // record itself, all within one run.
    for (const auto& id : index_.shapes_on_page(page_id)) doomed.push_back(id);
    store_.remove(doomed);
    store_.remove({page_id});
  });
  return *this;
}

Editor& Editor::rename_page(const std::string& page_id, std::string name) {
  const auto* page = store_.get_as<PageRecord>(page_id);
  if (is_readonly() || page == nullptr) return *this;
  run([&] {
    // Copies the stored record and changes only the name, so every other field is kept.
    PageRecord next = *page;
    next.name = std::move(name);
    store_.put({next});
  });
  return *this;
}

}  // namespace penvas
