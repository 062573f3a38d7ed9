#pragma once

// The rich-text document format of texts and labels, and its conversions to
// plain text and to the markup a web view lays out. Documents are JSON trees
// ({type, content?, attrs?}, text nodes {text, marks?}); anything the format
// does not know is skipped rather than trusted, because documents arrive from
// pasted content and snapshots.

#include "store/json.hpp"

#include <string>
#include <string_view>

namespace penvas {

// One paragraph per line; an empty line is a paragraph without content.
[[nodiscard]] Json plain_text_to_rich_text(std::string_view text);
// Blocks joined by line feeds (hard breaks too); "" for the empty document.
[[nodiscard]] std::string rich_text_to_plain_text(const Json& doc);
// Exactly one child, and that child has no content.
[[nodiscard]] bool is_empty_rich_text(const Json& doc);

struct RichTextMarkupOptions {
  // CSS font-family for code runs.
  std::string mono_family = "'penvas_mono', monospace";
  // Background of highlighted runs.
  std::string highlight_color = "#fddd00";
  std::string link_color = "#3182ed";
};

// XHTML for the document inside one container div (no namespace: the caller
// puts it where it belongs). Empty paragraphs hold a line break so that they
// still take a line. Link targets other than http, https and mailto are
// dropped.
[[nodiscard]] std::string rich_text_to_markup(const Json& doc, const RichTextMarkupOptions& options = {});

// What a document's runs ask of the font: bold, italic and code marks, headings.
struct RichTextFaces {
  bool bold = false;
  bool italic = false;
  bool bold_italic = false;
  bool mono = false;
  bool mono_bold = false;
  bool mono_italic = false;
  bool mono_bold_italic = false;
};
[[nodiscard]] RichTextFaces rich_text_faces(const Json& doc);

}  // namespace penvas
