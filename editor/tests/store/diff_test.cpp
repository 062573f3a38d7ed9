/*
 * Tests RecordsDiff, which stores added, updated (before and after) and removed records by id.
 * merge folds a later diff into an earlier one, and reversed swaps the sides. Helpers build
 * one-entry diffs over page records that share one id and differ only in name. describe prints a
 * diff as +name, ~before>after and -name.
 */
#include "store/diff.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

RecordPtr page(const std::string& name) {
  PageRecord p;
  p.id = "page:p";
  p.name = name;
  p.index = "a1";
  return make_record(p);
}

RecordsDiff added(const RecordPtr& r) {
  RecordsDiff d;
  d.note_added(r);
  return d;
}
RecordsDiff updated(const RecordPtr& a, const RecordPtr& b) {
  RecordsDiff d;
  d.note_updated(a, b);
  return d;
}
RecordsDiff removed(const RecordPtr& r) {
  RecordsDiff d;
  d.note_removed(r);
  return d;
}

std::string describe(const RecordsDiff& d) {
  auto name = [](const RecordPtr& r) { return std::get<PageRecord>(*r).name; };
  std::string out;
  for (const auto& [id, r] : d.added) out += "+" + name(r);
  for (const auto& [id, p] : d.updated) out += "~" + name(p.first) + ">" + name(p.second);
  for (const auto& [id, r] : d.removed) out += "-" + name(r);
  return out.empty() ? "(empty)" : out;
}

TEST(RecordsDiff, MergingFoldsLaterChangesIntoEarlierOnes) {
  const auto a = page("A");
  const auto b = page("B");
  const auto c = page("C");
  struct Case {
    RecordsDiff first;
    RecordsDiff later;
    std::string expected;
  };
  // All the pages share one id, so each case shows the net effect on that id. An add then a remove
  // cancels out, and a remove then an add becomes an update. An update after an add stays an add
  // of the newest value.
  const std::vector<Case> cases = {
      {added(a), removed(a), "(empty)"},
      {removed(a), added(a), "(empty)"},
      {removed(a), added(b), "~A>B"},
      {added(a), updated(a, b), "+B"},
      {updated(a, b), updated(b, c), "~A>C"},
      {updated(a, b), removed(b), "-A"},
      {removed(a), updated(a, b), "~A>B"},
      {RecordsDiff{}, updated(a, b), "~A>B"},
  };
  for (const auto& item : cases) {
    RecordsDiff merged = item.first;
    merged.merge(item.later);
    EXPECT_EQ(describe(merged), item.expected) << describe(item.first) << " then " << describe(item.later);
  }
}

TEST(RecordsDiff, ReversedSwapsEverySide) {
  RecordsDiff d = updated(page("A"), page("B"));
  d.note_added(make_record(DocumentRecord{}));
  const RecordsDiff r = d.reversed();
  // Only the updated map is described, because the document record has no page name; its add comes
  // back as a remove.
  EXPECT_EQ(describe(RecordsDiff{{}, r.updated, {}}), "~B>A");
  EXPECT_EQ(r.removed.count("document:document"), 1U);
}

}  // namespace
}  // namespace penvas
