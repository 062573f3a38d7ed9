/*
 * Rebuilds the screenshot scene in one editor.run call. Any earlier screenshot frame, image and
 * pointer stamps are deleted by their fixed ids, and a new image asset is created. Then a frame of
 * the given size, a locked image inside it and four text stamps stacked to its right are created.
 */
#pragma once

#include "editor/editor.hpp"

#include <string>

namespace penvas::testing {

// What the page does when a screenshot arrives: replace the frame, the locked
// image and the four stamps, unrecorded and regardless of locks.
inline void import_screenshot(Editor& editor, double w, double h) {
  // HistoryMode::ignore keeps the whole replacement out of the undo history.
  editor.run(
      [&] {
        for (const char* id : {"shape:screenshot-frame", "shape:screenshot-image", "shape:screenshot-pointer-up",
                               "shape:screenshot-pointer-left", "shape:screenshot-pointer-right",
                               "shape:screenshot-pointer-down"}) {
          // Only ids that exist are deleted, so the first import also works on an empty page.
          if (editor.get_shape(id)) editor.delete_shape(id);
        }
        AssetRecord asset;
        // Each import makes a new asset id, which the image's assetId prop points at.
        asset.id = editor.create_id("asset");
        ImageAssetProps props;
        props.w = w;
        props.h = h;
        props.name = "screenshot.png";
        props.mimeType = "image/png";
        props.src = "data:image/png;base64,iVBORw0KGgo=";
        asset.props = props;
        editor.assets().create({asset});

        ShapePartial frame;
        // The fixed ids are what let the next import find and replace these shapes.
        frame.id = "shape:screenshot-frame";
        frame.type = "frame";
        frame.x = 0;
        frame.y = 0;
        frame.props = {{"w", w}, {"h", h}};
        ShapePartial image;
        image.id = "shape:screenshot-image";
        image.type = "image";
        // The image is a child of the frame; both go into the same create_shapes call, with the
        // frame listed first.
        image.parentId = "shape:screenshot-frame";
        image.isLocked = true;
        image.props = {{"w", w}, {"h", h}, {"assetId", asset.id}};
        editor.create_shapes({frame, image});

        const char* stamps[4][2] = {{"up", "\xF0\x9F\x91\x86"},
                                    {"left", "\xF0\x9F\x91\x88"},
                                    {"right", "\xF0\x9F\x91\x89"},
                                    {"down", "\xF0\x9F\x91\x87"}};
        double y = 0;
        std::vector<ShapePartial> texts;
        for (const auto& stamp : stamps) {
          ShapePartial text;
          text.id = std::string("shape:screenshot-pointer-") + stamp[0];
          text.type = "text";
          // Stamps sit 48 units right of the frame's right edge and 72 apart, at y = 0, 72, 144
          // and 216.
          text.x = w + 48;
          text.y = y;
          // Each stamp is xl text whose rich text is a doc with one paragraph holding one text
          // node of the stamp's characters.
          text.props = {{"size", "xl"},
                        {"richText",
                         {{"type", "doc"},
                          {"content", Json::array({{{"type", "paragraph"},
                                                    {"content", Json::array({{{"type", "text"}, {"text", stamp[1]}}})}}})}}}};
          texts.push_back(text);
          y += 72;
        }
        editor.create_shapes(texts);
      },
      {HistoryMode::ignore, true});
}

}  // namespace penvas::testing
