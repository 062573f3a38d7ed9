/*
 * Holds callbacks keyed by record type name: before and after hooks for create, change and delete,
 * plus callbacks for the end of an operation. Each callback also receives a ChangeSource, which is
 * either user or remote. The struct only stores the callbacks and runs none of them itself.
 */
#pragma once

#include "store/records.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penvas {

enum class ChangeSource { user, remote };

[[nodiscard]] std::string_view source_name(ChangeSource source);

// Handlers registered per record type name. Before-handlers may substitute the
// record (return it unchanged to keep it); a before-delete handler returning
// false keeps the record.
struct SideEffects {
  using BeforeCreate = std::function<RecordPtr(const RecordPtr& record, ChangeSource source)>;
  using AfterCreate = std::function<void(const RecordPtr& record, ChangeSource source)>;
  using BeforeChange = std::function<RecordPtr(const RecordPtr& before, const RecordPtr& after, ChangeSource source)>;
  using AfterChange = std::function<void(const RecordPtr& before, const RecordPtr& after, ChangeSource source)>;
  using BeforeDelete = std::function<bool(const RecordPtr& record, ChangeSource source)>;
  using AfterDelete = std::function<void(const RecordPtr& record, ChangeSource source)>;
  using OperationComplete = std::function<void(ChangeSource source)>;

  struct ForType {
    std::vector<BeforeCreate> before_create;
    std::vector<AfterCreate> after_create;
    std::vector<BeforeChange> before_change;
    std::vector<AfterChange> after_change;
    std::vector<BeforeDelete> before_delete;
    std::vector<AfterDelete> after_delete;
  };

  // Lookup only: a type with no handlers gives nullptr, and nothing is inserted. Each call builds
  // a std::string key because the map takes std::string keys.
  [[nodiscard]] ForType* find(std::string_view type_name) {
    const auto it = by_type.find(std::string(type_name));
    return it == by_type.end() ? nullptr : &it->second;
  }
  // Inserts an empty ForType on first use, so registering a handler for a new type name needs no
  // separate set-up step.
  ForType& of(std::string_view type_name) { return by_type[std::string(type_name)]; }

  std::unordered_map<std::string, ForType> by_type;
  std::vector<OperationComplete> operation_complete;
};

}  // namespace penvas
