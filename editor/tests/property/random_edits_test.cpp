// Random edit sequences against the store and the undo history. Each seed
// drives a few hundred steps of creating, changing, deleting, reparenting,
// grouping, binding, marking, undoing, redoing, bailing and squashing over
// every shape type; after each step the store must keep its invariants, and
// at the end the history must walk back to the first document and forward to
// the last. A failure names its seed: MARKLEAF_PROPERTY_SEED=<seed> replays
// that sequence alone, and MARKLEAF_PROPERTY_STEPS=<n> only its first n steps.
#include "builtin/builtin_parts.hpp"
#include "support/fake_host.hpp"
#include "support/store_invariants.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace penvas::testing {
namespace {

constexpr int kSeeds = 20;
constexpr int kStepsPerSeed = 500;
constexpr std::size_t kCrowded = 40;
// Groups come only from grouping shapes, as in the app: an empty group is
// dissolved by the editor as soon as anything touches it.
const char* const kTypes[] = {"geo", "text", "note", "arrow", "line", "draw", "frame", "image", "video"};

class RandomEdits {
 public:
  explicit RandomEdits(std::uint64_t seed) : host_(seed), editor_(host_, builtin_parts()), random_(seed) {}

  // Runs the steps; the text of the first broken rule, or "" when all held.
  std::string run(int steps) {
    const std::string first = document();
    for (int step = 0; step < steps; ++step) {
      const std::string what = step_once();
      log_.push_back(what);
      if (log_.size() > 8) log_.pop_front();
      if (editor_.is_crashed()) return failure(step, "the editor crashed: " + *editor_.crash_error());
      if (const auto broken = broken_store_invariant(editor_)) return failure(step, *broken);
    }
    // The newest state the history knows, which a last undo may have left.
    while (editor_.can_redo()) editor_.redo();
    const std::string last = document();
    while (editor_.can_undo()) editor_.undo();
    if (document() != first) return failure(steps, "undoing everything does not give the first document back");
    while (editor_.can_redo()) editor_.redo();
    if (document() != last) return failure(steps, "redoing everything does not give the last document back");
    if (const auto broken = broken_store_invariant(editor_)) return failure(steps, *broken);
    return "";
  }

 private:
  std::string document() const { return editor_.snapshots().get()["document"].dump(); }

  std::string failure(int step, const std::string& what) const {
    std::string text = "step " + std::to_string(step) + ": " + what + "\nlast steps:";
    for (const auto& line : log_) text += "\n  " + line;
    return text;
  }

  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

  std::vector<std::string> shapes() const {
    const auto& ids = editor_.get_current_page_shape_ids();
    std::vector<std::string> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  std::vector<std::string> some_shapes() {
    auto all = shapes();
    std::shuffle(all.begin(), all.end(), random_);
    all.resize(std::min(all.size(), 1 + below(3)));
    return all;
  }
  // The page or any shape: parents that would close a loop must be refused.
  std::string any_parent() {
    const auto all = shapes();
    if (all.empty() || below(3) == 0) return editor_.get_current_page_id();
    return all[below(all.size())];
  }

  std::string step_once() {
    const auto all = shapes();
    // Creating outweighs deleting until the page is crowded.
    const std::size_t pick = all.empty() ? 0 : below(all.size() > kCrowded ? 18 : 15);
    switch (pick) {
      case 0:
      case 1:
      case 12:
      case 13: return create();
      case 2:
      case 3: return update(all);
      case 4: return reparent();
      case 5: return group();
      case 6: return ungroup(all);
      case 7: return bind(all);
      case 8: {
        marks_.push_back(editor_.mark_history_stopping_point());
        return "mark " + marks_.back();
      }
      case 9: {
        const int times = 1 + static_cast<int>(below(3));
        for (int i = 0; i < times; ++i) editor_.undo();
        return "undo x" + std::to_string(times);
      }
      case 10: {
        const int times = 1 + static_cast<int>(below(3));
        for (int i = 0; i < times; ++i) editor_.redo();
        return "redo x" + std::to_string(times);
      }
      case 11: return history_jump();
      default: return remove();  // 14, and more often when crowded
    }
  }

  std::string create() {
    ShapePartial p;
    p.type = kTypes[below(std::size(kTypes))];
    p.id = editor_.create_id("shape");
    p.x = between(-500, 1500);
    p.y = between(-500, 1500);
    p.rotation = below(4) == 0 ? between(0, 6.28) : 0;
    if (p.type == "geo" || p.type == "frame") p.props = {{"w", between(1, 400)}, {"h", between(1, 400)}};
    const auto all = shapes();
    if (!all.empty() && below(3) == 0) p.parentId = all[below(all.size())];
    editor_.create_shape(p);
    return "create " + p.type + " " + *p.id + (p.parentId ? " in " + *p.parentId : "");
  }

  std::string update(const std::vector<std::string>& all) {
    const std::string id = all[below(all.size())];
    ShapePartial p;
    p.id = id;
    p.type = editor_.get_shape(id)->type();
    switch (below(4)) {
      case 0: p.x = between(-500, 1500), p.y = between(-500, 1500); break;
      case 1: p.rotation = between(-6.28, 6.28); break;
      case 2: p.opacity = between(0, 1); break;
      default:
        if (p.type == "geo" || p.type == "frame") p.props = {{"w", between(1, 400)}, {"h", between(1, 400)}};
        else p.isLocked = below(2) == 0;
    }
    editor_.update_shape(p);
    return "update " + id;
  }

  std::string remove() {
    const auto ids = some_shapes();
    editor_.delete_shapes(ids);
    return "delete " + std::to_string(ids.size());
  }

  std::string reparent() {
    const auto ids = some_shapes();
    const std::string parent = any_parent();
    try {
      editor_.reparent_shapes(ids, parent);
    } catch (const std::runtime_error&) {
      return "reparent refused (a loop) under " + parent;
    }
    return "reparent " + std::to_string(ids.size()) + " under " + parent;
  }

  // A group around some siblings, the way the user interface makes one.
  std::string group() {
    const auto ids = some_shapes();
    const std::string parent = editor_.get_shape(ids.front())->parentId;
    std::vector<std::string> siblings;
    for (const auto& id : ids) {
      if (editor_.get_shape(id)->parentId == parent) siblings.push_back(id);
    }
    if (siblings.size() < 2) return "group skipped";
    ShapePartial g;
    g.type = "group";
    g.id = editor_.create_id("shape");
    g.parentId = parent;
    editor_.run([&] {
      editor_.create_shape(g);
      editor_.reparent_shapes(siblings, *g.id);
    });
    return "group " + std::to_string(siblings.size()) + " as " + *g.id;
  }

  std::string ungroup(const std::vector<std::string>& all) {
    for (const auto& id : all) {
      const ShapeRecord* shape = editor_.get_shape(id);
      if (shape->type() != "group") continue;
      const std::string parent = shape->parentId;
      editor_.run([&] {
        editor_.reparent_shapes(editor_.get_sorted_child_ids_for_parent(id), parent);
        editor_.delete_shape(id);
      });
      return "ungroup " + id;
    }
    return "ungroup skipped";
  }

  std::string bind(const std::vector<std::string>& all) {
    std::vector<std::string> arrows;
    for (const auto& id : all) {
      if (editor_.get_shape(id)->type() == "arrow") arrows.push_back(id);
    }
    if (arrows.empty()) return "bind skipped";
    BindingRecord binding;
    binding.id = "binding:" + std::to_string(++bindings_);
    binding.fromId = arrows[below(arrows.size())];
    binding.toId = all[below(all.size())];
    binding.props.terminal = below(2) == 0 ? "start" : "end";
    if (binding.fromId == binding.toId) return "bind skipped";
    editor_.run([&] { editor_.store().put({binding}); });
    return "bind " + binding.fromId + " to " + binding.toId;
  }

  std::string history_jump() {
    if (marks_.empty()) {
      editor_.bail();
      return "bail";
    }
    const std::string mark = marks_[below(marks_.size())];
    switch (below(3)) {
      case 0: editor_.bail(); return "bail";
      case 1: editor_.bail_to_mark(mark); return "bail to " + mark;
      default: editor_.squash_to_mark(mark); return "squash to " + mark;
    }
  }

  FakeHost host_;
  Editor editor_;
  std::mt19937_64 random_;
  std::vector<std::string> marks_;
  std::deque<std::string> log_;
  int bindings_ = 0;
};

TEST(RandomEdits, KeepTheStoreSoundAndTheHistoryExact) {
  std::vector<std::uint64_t> seeds;
  if (const char* chosen = std::getenv("MARKLEAF_PROPERTY_SEED")) {
    seeds.push_back(std::strtoull(chosen, nullptr, 10));
  } else {
    for (int i = 1; i <= kSeeds; ++i) seeds.push_back(static_cast<std::uint64_t>(i) * 7919U);
  }
  // A shorter replay of the same seed runs the same first steps.
  const char* steps = std::getenv("MARKLEAF_PROPERTY_STEPS");
  const int step_count = steps != nullptr ? std::atoi(steps) : kStepsPerSeed;
  for (const auto seed : seeds) {
    RandomEdits edits(seed);
    const std::string failure = edits.run(step_count);
    EXPECT_EQ(failure, "") << "seed " << seed << " (replay with MARKLEAF_PROPERTY_SEED=" << seed << ")";
  }
}

}  // namespace
}  // namespace penvas::testing
