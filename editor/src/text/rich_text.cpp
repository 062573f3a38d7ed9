/*
 * Works on a JSON document tree of typed nodes: a doc holds blocks (paragraphs, headings, lists,
 * list items), and blocks hold text nodes with marks and hard breaks. It builds such a tree from
 * plain text, flattens one back to plain text, writes it as HTML markup through MarkupWriter, and
 * lists which bold, italic and monospace faces the text uses. The lookup helpers return an empty
 * view or nullptr for any node not shaped as expected, so every walk skips malformed nodes instead
 * of failing. Returned string views point into the given JSON and live only as long as it.
 */
#include "text/rich_text.hpp"

#include "text/svg_text.hpp"

#include <algorithm>
#include <vector>

namespace penvas {

namespace {

std::string_view type_of(const Json& node) {
  if (!node.is_object()) return {};
  const auto it = node.find("type");
  if (it == node.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

const Json* content_of(const Json& node) {
  if (!node.is_object()) return nullptr;
  const auto it = node.find("content");
  if (it == node.end() || !it->is_array()) return nullptr;
  return &*it;
}

std::string_view string_attr(const Json& node, const char* key) {
  if (!node.is_object()) return {};
  const auto attrs = node.find("attrs");
  if (attrs == node.end() || !attrs->is_object()) return {};
  const auto it = attrs->find(key);
  if (it == attrs->end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

std::string_view text_of(const Json& node) {
  const auto it = node.find("text");
  if (it == node.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

bool is_block(std::string_view type) { return type == "paragraph" || type == "heading"; }

// Blocks after the first are preceded by a newline, so paragraphs "a" and "b" give "a\nb";
// paragraphs nested in list items count as blocks too, which is why first_block is shared across
// the whole walk.
void collect_plain(const Json& node, std::string& out, bool& first_block) {
  const auto type = type_of(node);
  if (type == "text") {
    out += text_of(node);
    return;
  }
  if (type == "hardBreak") {
    out += '\n';
    return;
  }
  if (is_block(type)) {
    if (!first_block) out += '\n';
    first_block = false;
  }
  if (const Json* content = content_of(node)) {
    for (const auto& child : *content) collect_plain(child, out, first_block);
  }
}

bool safe_link(std::string_view href) {
  std::string lower(href.substr(0, std::min<std::size_t>(href.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

// Appends markup to the caller's string and keeps references to it and to the options, so it must
// not outlive either.
class MarkupWriter {
 public:
  MarkupWriter(const RichTextMarkupOptions& options, std::string& out) : options_(options), out_(out) {}

  void block_children(const Json& node) {
    if (const Json* content = content_of(node)) {
      for (const auto& child : *content) block(child);
    }
  }

 private:
  // The dir attribute is escaped since it comes from the document; style is written as given.
  void open(std::string_view tag, const Json& node, std::string_view style) {
    out_ += '<';
    out_ += tag;
    if (const auto dir = string_attr(node, "dir"); !dir.empty()) {
      out_ += " dir=\"";
      append_escaped(out_, dir);
      out_ += '"';
    }
    if (!style.empty()) {
      out_ += " style=\"";
      out_ += style;
      out_ += '"';
    }
    out_ += '>';
  }
  void close(std::string_view tag) {
    out_ += "</";
    out_ += tag;
    out_ += '>';
  }

  // Block types not handled below are dropped together with their children.
  void block(const Json& node) {
    const auto type = type_of(node);
    if (type == "paragraph") {
      open("p", node, "margin:0");
      inline_children(node);
      close("p");
    } else if (type == "heading") {
      // Heading levels outside 1 to 6 are clamped, and a missing or non-numeric level gives h1.
      int level = 1;
      if (const auto attrs = node.find("attrs"); attrs != node.end() && attrs->is_object()) {
        if (const auto l = attrs->find("level"); l != attrs->end() && l->is_number()) {
          level = std::clamp(l->get<int>(), 1, 6);
        }
      }
      const std::string tag = "h" + std::to_string(level);
      open(tag, node, "margin:5px 0 10px 0;font-size:inherit;font-weight:bold");
      inline_children(node);
      close(tag);
    } else if (type == "bulletList" || type == "orderedList") {
      const bool ordered = type == "orderedList";
      const Json* items = content_of(node);
      // The gutter is sized for the largest number: item count plus start minus one, so five items
      // starting at 98 reach 102 and get 5.25ch. Bullet lists are sized by their item count alone.
      double last_number = items ? static_cast<double>(items->size()) : 0;
      if (ordered) {
        if (const auto attrs = node.find("attrs"); attrs != node.end() && attrs->is_object()) {
          if (const auto s = attrs->find("start"); s != attrs->end() && s->is_number()) {
            last_number += s->get<double>() - 1;
          }
        }
      }
      // Wider numbers need a wider gutter.
      const char* indent = last_number >= 100 ? "5.25ch" : last_number >= 10 ? "4.25ch" : "3.25ch";
      const std::string style = std::string("margin:0;padding-left:") + indent;
      open(ordered ? "ol" : "ul", node, style);
      block_children(node);
      close(ordered ? "ol" : "ul");
    } else if (type == "listItem") {
      open("li", node, "");
      block_children(node);
      close("li");
    } else if (type == "text" || type == "hardBreak") {
      // Inline content where a block belongs: lay it out as its own paragraph.
      out_ += "<p style=\"margin:0\">";
      inline_node(node);
      out_ += "</p>";
    }
  }

  void inline_children(const Json& node) {
    const Json* content = content_of(node);
    // An empty paragraph or heading still gets a line break so it keeps its height.
    if (content == nullptr || content->empty()) {
      out_ += "<br/>";
      return;
    }
    for (const auto& child : *content) inline_node(child);
  }

  void inline_node(const Json& node) {
    const auto type = type_of(node);
    if (type == "hardBreak") {
      out_ += "<br/>";
      return;
    }
    if (type != "text") return;
    std::vector<std::string_view> closers;
    if (const auto marks = node.find("marks"); marks != node.end() && marks->is_array()) {
      for (const auto& mark : *marks) open_mark(mark, closers);
    }
    append_escaped(out_, text_of(node));
    // Closing in reverse order keeps tags nested: marks bold then italic give
    // <strong><em>text</em></strong>.
    for (auto it = closers.rbegin(); it != closers.rend(); ++it) close(*it);
  }

  // Unknown mark types open nothing and push no closer, so the closers always match the opened
  // tags.
  void open_mark(const Json& mark, std::vector<std::string_view>& closers) {
    const auto type = type_of(mark);
    if (type == "bold") {
      out_ += "<strong>";
      closers.push_back("strong");
    } else if (type == "italic") {
      out_ += "<em>";
      closers.push_back("em");
    } else if (type == "code") {
      out_ += "<code style=\"font-family:";
      out_ += options_.mono_family;
      out_ += "\">";
      closers.push_back("code");
    } else if (type == "strike") {
      out_ += "<s>";
      closers.push_back("s");
    } else if (type == "underline") {
      out_ += "<u>";
      closers.push_back("u");
    } else if (type == "highlight") {
      out_ += "<mark style=\"background-color:";
      out_ += options_.highlight_color;
      out_ += ";color:inherit;border-radius:2px\">";
      closers.push_back("mark");
    } else if (type == "link") {
      out_ += "<a";
      // A link whose href fails safe_link keeps its styling but gets no href, so it shows as
      // link-coloured text that cannot be followed.
      if (const auto href = string_attr(mark, "href"); safe_link(href)) {
        out_ += " href=\"";
        append_escaped(out_, href);
        out_ += "\" target=\"_blank\" rel=\"noopener noreferrer nofollow\"";
      }
      out_ += " style=\"color:";
      out_ += options_.link_color;
      out_ += ";text-decoration:underline\">";
      closers.push_back("a");
    }
  }

  const RichTextMarkupOptions& options_;
  std::string& out_;
};

// Text inside a heading counts as bold because headings render bold, and a code mark moves the
// text to a monospace face. Text with no bold, italic or code mark sets no flag.
void collect_faces(const Json& node, bool in_heading, RichTextFaces& faces) {
  const auto type = type_of(node);
  if (type == "text") {
    bool bold = in_heading, italic = false, code = false;
    if (const auto marks = node.find("marks"); marks != node.end() && marks->is_array()) {
      for (const auto& mark : *marks) {
        const auto m = type_of(mark);
        bold = bold || m == "bold";
        italic = italic || m == "italic";
        code = code || m == "code";
      }
    }
    if (code) {
      (bold && italic ? faces.mono_bold_italic : bold ? faces.mono_bold : italic ? faces.mono_italic : faces.mono) =
          true;
    } else if (bold && italic) {
      faces.bold_italic = true;
    } else if (bold) {
      faces.bold = true;
    } else if (italic) {
      faces.italic = true;
    }
    return;
  }
  if (const Json* content = content_of(node)) {
    for (const auto& child : *content) collect_faces(child, in_heading || type == "heading", faces);
  }
}

}  // namespace

// Each newline starts a new paragraph, so "a\n\nb" gives paragraphs a, empty, b, and a trailing
// newline adds an empty last paragraph; empty lines get no content array.
Json plain_text_to_rich_text(std::string_view text) {
  Json content = Json::array();
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    const auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    Json paragraph{{"type", "paragraph"}};
    if (!line.empty()) {
      paragraph["content"] = Json::array({Json{{"type", "text"}, {"text", std::string(line)}}});
    }
    content.push_back(std::move(paragraph));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return Json{{"type", "doc"}, {"content", std::move(content)}};
}

// True only for a doc with exactly one block that has no content; a doc with no blocks is not
// counted as empty here.
bool is_empty_rich_text(const Json& doc) {
  const Json* content = content_of(doc);
  if (content == nullptr || content->size() != 1) return false;
  const Json* inner = content_of((*content)[0]);
  return inner == nullptr || inner->empty();
}

std::string rich_text_to_plain_text(const Json& doc) {
  if (is_empty_rich_text(doc)) return {};
  std::string out;
  bool first = true;
  collect_plain(doc, out, first);
  return out;
}

std::string rich_text_to_markup(const Json& doc, const RichTextMarkupOptions& options) {
  std::string out = "<div class=\"penvas-rich-text\">";
  MarkupWriter writer(options, out);
  // A doc with no blocks still renders one empty paragraph, so the container keeps a line of
  // height.
  if (content_of(doc) != nullptr && !content_of(doc)->empty()) {
    writer.block_children(doc);
  } else {
    out += "<p style=\"margin:0\"><br/></p>";
  }
  out += "</div>";
  return out;
}

RichTextFaces rich_text_faces(const Json& doc) {
  RichTextFaces faces;
  collect_faces(doc, false, faces);
  return faces;
}

}  // namespace penvas
