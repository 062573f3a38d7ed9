#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

namespace markleaf::commands {

// A folder only this user can enter (mode 0700, made by mkdtemp inside the
// user's temp dir), so nobody else can pre-create or plant a link at a file
// name we chose. Removed with its contents when the owner goes away, unless kept.
class PrivateTempDir {
 public:
  // Makes "<parent>/markleaf-XXXXXX"; on failure answers errno.
  [[nodiscard]] static std::variant<PrivateTempDir, int> create(const std::filesystem::path& parent);

  PrivateTempDir(PrivateTempDir&& other) noexcept : path_(std::exchange(other.path_, std::nullopt)) {}
  PrivateTempDir& operator=(PrivateTempDir&&) = delete;
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;
  ~PrivateTempDir();

  [[nodiscard]] const std::filesystem::path& path() const { return *path_; }
  // Leaves the folder and what is in it on disk.
  void keep() noexcept { path_.reset(); }

 private:
  explicit PrivateTempDir(std::filesystem::path path) : path_(std::move(path)) {}
  std::optional<std::filesystem::path> path_;
};

}  // namespace markleaf::commands
