#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace markleaf::bridge {

using Bytes = std::vector<std::uint8_t>;
using ArgValue = std::variant<std::string, Bytes, nlohmann::json>;

// The decoded arguments of one call, by key. A body asks only for keys its
// command declares; asking for anything else is a programming error and
// throws std::logic_error.
class CommandArgs {
 public:
  void set(std::string key, ArgValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }

  [[nodiscard]] const std::string& text(std::string_view key) const { return get<std::string>(key); }
  [[nodiscard]] const Bytes& bytes(std::string_view key) const { return get<Bytes>(key); }
  [[nodiscard]] const nlohmann::json& record(std::string_view key) const { return get<nlohmann::json>(key); }
  [[nodiscard]] std::size_t size() const noexcept { return values_.size(); }

 private:
  template <typename T>
  const T& get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<T>(it->second))
      throw std::logic_error("command argument not declared: " + std::string(key));
    return std::get<T>(it->second);
  }

  std::map<std::string, ArgValue, std::less<>> values_;
};

}  // namespace markleaf::bridge
