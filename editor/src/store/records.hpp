/*
 * Declares each record type as a struct with a type name, a scope, an id, typed fields with
 * defaults and a static fields visitor, and gathers them in the Record variant. The visitor is a
 * type's list of JSON members: it passes each member's JSON name, the member itself and, for some
 * members, a check function. reject_unknown_keys walks it to recognise keys. id and typeName
 * appear in no visitor and are handled by the free functions declared at the end, which also read
 * a record's id, type name and scope and build or view shared records.
 */
#pragma once

// Every record type of the document store: one struct per type. Records are
// values; the store keeps them behind shared pointers to const so that diffs
// and history share them instead of copying.

#include "store/asset_props.hpp"
#include "store/codec.hpp"
#include "store/shape_props.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace penvas {

// Where a record lives; each record type fixes its scope in kScope, which scope_of and
// scope_of_type read.
enum class Scope { document, session, presence };

// An out-of-range value reads as document.
[[nodiscard]] std::string_view scope_name(Scope scope);

namespace check {
// Checks passed as the third visitor argument; each returns an empty Problem when the value
// passes.
Problem shape_id_list(const std::vector<std::string>& ids);
Problem optional_shape_id(const std::optional<std::string>& id);
Problem page_id(const std::string& id);
Problem cursor_type(const std::string& value);
Problem camera_state(const std::string& value);
Problem four_insets(const std::vector<bool>& value);
}  // namespace check

// The defaults give the single document record, with id document:document and a grid size of 10.
struct DocumentRecord {
  static constexpr std::string_view kTypeName = "document";
  static constexpr Scope kScope = Scope::document;
  std::string id = "document:document";
  double gridSize = 10;
  std::string name;
  JsonObject meta;
  // Templated on Self so that one list serves both const records, when encoding and checking, and
  // mutable ones, when decoding.
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("gridSize", s.gridSize);
    v("name", s.name);
    v("meta", s.meta);
  }
  friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

// The id is empty by default and must be set to a page: id before the id check in validate_record
// passes.
struct PageRecord {
  static constexpr std::string_view kTypeName = "page";
  static constexpr Scope kScope = Scope::document;
  std::string id;
  std::string name;
  std::string index;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("name", s.name);
    v("index", s.index, check::index_key);
    v("meta", s.meta);
  }
  friend bool operator==(const PageRecord&, const PageRecord&) = default;
};

// Placement, order, parent and lock state are common fields, while kind-specific data lives in
// props.
struct ShapeRecord {
  static constexpr std::string_view kTypeName = "shape";
  static constexpr Scope kScope = Scope::document;
  std::string id;
  double x = 0;
  double y = 0;
  double rotation = 0;
  std::string index;
  std::string parentId;
  bool isLocked = false;
  double opacity = 1;
  // The active alternative decides the record's type, so there is no separate type field to keep
  // in step.
  ShapeProps props;
  JsonObject meta;
  // The common fields; `type` and `props` are handled with the variant.
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("rotation", s.rotation);
    v("index", s.index, check::index_key);
    v("parentId", s.parentId, check::parent_id);
    v("isLocked", s.isLocked);
    v("opacity", s.opacity, check::unit_interval);
    v("meta", s.meta);
  }
  [[nodiscard]] std::string_view type() const { return shape_type_of(props); }
  friend bool operator==(const ShapeRecord&, const ShapeRecord&) = default;
};

// Only meta is a common field; the asset's type and data are in the props variant.
struct AssetRecord {
  static constexpr std::string_view kTypeName = "asset";
  static constexpr Scope kScope = Scope::document;
  std::string id;
  AssetProps props;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("meta", s.meta);
  }
  // Returns the kType of the active props alternative.
  [[nodiscard]] std::string_view type() const;
  friend bool operator==(const AssetRecord&, const AssetRecord&) = default;
};

// Both ends must pass the shape id check; props has a single kind, so type is fixed.
struct BindingRecord {
  static constexpr std::string_view kTypeName = "binding";
  static constexpr Scope kScope = Scope::document;
  std::string id;
  std::string fromId;
  std::string toId;
  ArrowBindingProps props;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("fromId", s.fromId, check::shape_id);
    v("toId", s.toId, check::shape_id);
    v("meta", s.meta);
  }
  [[nodiscard]] std::string_view type() const { return ArrowBindingProps::kType; }
  friend bool operator==(const BindingRecord&, const BindingRecord&) = default;
};

// None of these fields has a check in the visitor.
struct UserRecord {
  static constexpr std::string_view kTypeName = "user";
  static constexpr Scope kScope = Scope::document;
  std::string id;
  std::string name;
  std::string color;
  std::string imageUrl;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("name", s.name);
    v("color", s.color);
    v("imageUrl", s.imageUrl);
    v("meta", s.meta);
  }
  friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

struct CameraRecord {
  static constexpr std::string_view kTypeName = "camera";
  static constexpr Scope kScope = Scope::session;
  std::string id;
  double x = 0;
  double y = 0;
  double z = 1;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("z", s.z);
    v("meta", s.meta);
  }
  friend bool operator==(const CameraRecord&, const CameraRecord&) = default;
};

// A nested value with its own fields visitor, used for the instance's brushes and screen bounds;
// it has no id or type name.
struct Box {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("w", s.w);
    v("h", s.h);
  }
  friend bool operator==(const Box&, const Box&) = default;
};

// The default "default" is one of the names that check::cursor_type accepts.
struct Cursor {
  std::string type = "default";
  double rotation = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("type", s.type, check::cursor_type);
    v("rotation", s.rotation);
  }
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// A nested value held by an instance when present; every id in shapeIds must pass the shape id
// check.
struct DuplicateProps {
  std::vector<std::string> shapeIds;
  RecordPoint offset;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("shapeIds", s.shapeIds, check::shape_id_list);
    v("offset", s.offset);
  }
  friend bool operator==(const DuplicateProps&, const DuplicateProps&) = default;
};

// The defaults describe a fresh instance on page:page, with id instance:instance.
struct InstanceRecord {
  static constexpr std::string_view kTypeName = "instance";
  static constexpr Scope kScope = Scope::session;
  std::string id = "instance:instance";
  std::string currentPageId = "page:page";
  double opacityForNextShape = 1;
  // A std::map, so style keys are kept sorted and unique.
  std::map<std::string, std::string> stylesForNextShape;
  std::optional<std::string> followingUserId;
  std::optional<Box> brush;
  std::optional<Box> zoomBrush;
  Cursor cursor;
  std::vector<JsonValue> scribbles;
  bool isFocusMode = false;
  bool isDebugMode = false;
  bool isToolLocked = false;
  bool isGridMode = false;
  bool isPenMode = false;
  bool isChatting = false;
  bool isFocused = false;
  bool isCoarsePointer = false;
  bool isChangingStyle = false;
  bool isReadonly = false;
  bool exportBackground = false;
  Box screenBounds{0, 0, 1080, 720};
  // Four entries by default, the count that check::four_insets demands.
  std::vector<bool> insets{false, false, false, false};
  std::string chatMessage;
  std::vector<std::string> highlightedUserIds;
  std::vector<std::string> openMenus;
  double devicePixelRatio = 1;
  std::optional<bool> isHoveringCanvas;
  std::optional<DuplicateProps> duplicateProps;
  std::string cameraState = "idle";
  JsonObject meta;
  // Visits every field except id. A field without a line here is missing from the known names in
  // reject_unknown_keys, so a JSON key for it is rejected as unexpected.
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("currentPageId", s.currentPageId, check::page_id);
    v("opacityForNextShape", s.opacityForNextShape, check::unit_interval);
    v("stylesForNextShape", s.stylesForNextShape);
    v("followingUserId", s.followingUserId);
    v("brush", s.brush);
    v("zoomBrush", s.zoomBrush);
    v("cursor", s.cursor);
    v("scribbles", s.scribbles);
    v("isFocusMode", s.isFocusMode);
    v("isDebugMode", s.isDebugMode);
    v("isToolLocked", s.isToolLocked);
    v("isGridMode", s.isGridMode);
    v("isPenMode", s.isPenMode);
    v("isChatting", s.isChatting);
    v("isFocused", s.isFocused);
    v("isCoarsePointer", s.isCoarsePointer);
    v("isChangingStyle", s.isChangingStyle);
    v("isReadonly", s.isReadonly);
    v("exportBackground", s.exportBackground);
    v("screenBounds", s.screenBounds);
    v("insets", s.insets, check::four_insets);
    v("chatMessage", s.chatMessage);
    v("highlightedUserIds", s.highlightedUserIds);
    v("openMenus", s.openMenus);
    v("devicePixelRatio", s.devicePixelRatio, check::nonzero_positive);
    v("isHoveringCanvas", s.isHoveringCanvas);
    v("duplicateProps", s.duplicateProps);
    v("cameraState", s.cameraState, check::camera_state);
    v("meta", s.meta);
  }
  friend bool operator==(const InstanceRecord&, const InstanceRecord&) = default;
};

// Its hinting, erasing, hovered and focused-group fields are the ones with_ephemeral_fields_of
// keeps from the current record.
struct InstancePageStateRecord {
  static constexpr std::string_view kTypeName = "instance_page_state";
  static constexpr Scope kScope = Scope::session;
  std::string id;
  std::string pageId;
  std::vector<std::string> selectedShapeIds;
  std::vector<std::string> hintingShapeIds;
  std::vector<std::string> erasingShapeIds;
  std::optional<std::string> hoveredShapeId;
  std::optional<std::string> editingShapeId;
  std::optional<std::string> croppingShapeId;
  std::optional<std::string> focusedGroupId;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("pageId", s.pageId, check::page_id);
    v("selectedShapeIds", s.selectedShapeIds, check::shape_id_list);
    v("hintingShapeIds", s.hintingShapeIds, check::shape_id_list);
    v("erasingShapeIds", s.erasingShapeIds, check::shape_id_list);
    v("hoveredShapeId", s.hoveredShapeId, check::optional_shape_id);
    v("editingShapeId", s.editingShapeId, check::optional_shape_id);
    v("croppingShapeId", s.croppingShapeId, check::optional_shape_id);
    v("focusedGroupId", s.focusedGroupId, check::optional_shape_id);
    v("meta", s.meta);
  }
  friend bool operator==(const InstancePageStateRecord&, const InstancePageStateRecord&) = default;
};

// Session-scoped, with the single default id pointer:pointer.
struct PointerRecord {
  static constexpr std::string_view kTypeName = "pointer";
  static constexpr Scope kScope = Scope::session;
  std::string id = "pointer:pointer";
  double x = 0;
  double y = 0;
  double lastActivityTimestamp = 0;
  JsonObject meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("lastActivityTimestamp", s.lastActivityTimestamp);
    v("meta", s.meta);
  }
  friend bool operator==(const PointerRecord&, const PointerRecord&) = default;
};

// Collaborators' presence: part of the schema, never created by this program,
// so its fields are kept as they come (an object) rather than modelled.
struct InstancePresenceRecord {
  // There is no fields visitor; decoding keeps the raw object, and validation checks only the id
  // prefix.
  static constexpr std::string_view kTypeName = "instance_presence";
  static constexpr Scope kScope = Scope::presence;
  std::string id;
  // Every member except id and typeName, as read.
  Json fields_json = Json::object();
  friend bool operator==(const InstancePresenceRecord&, const InstancePresenceRecord&) = default;
};

using Record = std::variant<DocumentRecord, PageRecord, ShapeRecord, AssetRecord, BindingRecord, UserRecord,
                            CameraRecord, InstanceRecord, InstancePageStateRecord, PointerRecord,
                            InstancePresenceRecord>;
using RecordPtr = std::shared_ptr<const Record>;

// A reference into the record, valid only while the record lives.
[[nodiscard]] const std::string& record_id(const Record& record);
// Reads the static kTypeName of the active alternative.
[[nodiscard]] std::string_view type_name_of(const Record& record);
// Reads the static kScope of the active alternative.
[[nodiscard]] Scope scope_of(const Record& record);
// Looks the name up among the Record alternatives; nullopt means that no record type has that
// name.
[[nodiscard]] std::optional<Scope> scope_of_type(std::string_view type_name);
// True only for instance and instance page state records.
[[nodiscard]] bool has_ephemeral_fields(const Record& record);
// `incoming` with the ephemeral fields of `current` (same type and id).
[[nodiscard]] Record with_ephemeral_fields_of(const Record& current, Record incoming);

// Records <-> JSON. Reading validates and throws ValidationError with the
// "At <path>: <problem>" message; reading an unknown typeName throws
// std::runtime_error "Missing definition for record type <type>".
[[nodiscard]] Json record_to_json(const Record& record);
// The same record as JSON text, appended to `out`.
void write_record_json(std::string& out, const Record& record);
[[nodiscard]] Record record_from_json(const Json& json);
// Checks a typed record's values (ranges, ids, index keys, style names).
void validate_record(const Record& record);

// Moves the record into a new shared Record that is const and cannot be changed afterwards.
template <class T>
[[nodiscard]] RecordPtr make_record(T record) {
  return std::make_shared<const Record>(std::move(record));
}

// A typed view that is null when the pointer is empty or holds another record type.
template <class T>
[[nodiscard]] const T* as(const RecordPtr& record) {
  return record ? std::get_if<T>(record.get()) : nullptr;
}

// The id prefix rule: "<type>:<suffix>".
[[nodiscard]] bool is_id_of_type(std::string_view id, std::string_view type_name);
// Throws std::invalid_argument "ID "<id>" is not a valid ID for type "<type>"".
void parse_id(std::string_view id, std::string_view type_name);

}  // namespace penvas
