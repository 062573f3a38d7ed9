/*
 * Checks the measured size of an incoming hand-over call against fixed limits and answers the
 * first one exceeded, in the order platform data, file count, longest text, whole body; a value
 * equal to its limit passes. For example 70 files give "the number of files (70 entries) is more
 * than the 64 a hand-over may carry".
 */
#include "launch/handover_limits.hpp"

namespace markleaf::launch {
namespace {

std::string over(const char* what, std::size_t size, std::size_t limit, const char* unit) {
  return std::string(what) + " (" + std::to_string(size) + " " + unit + ") is more than the " +
         std::to_string(limit) + " a hand-over may carry";
}

}  // namespace

std::optional<std::string> handover_refusal(const HandoverSize& size) {
  if (size.platform_data_bytes > kMaxPlatformDataBytes)
    return over("the platform data", size.platform_data_bytes, kMaxPlatformDataBytes, "bytes");
  if (size.files > kMaxHandoverFiles) return over("the number of files", size.files, kMaxHandoverFiles, "entries");
  if (size.longest_text_bytes > kMaxHandoverTextBytes)
    return over("a text in it", size.longest_text_bytes, kMaxHandoverTextBytes, "bytes");
  if (size.body_bytes > kMaxHandoverBodyBytes) return over("the call", size.body_bytes, kMaxHandoverBodyBytes, "bytes");
  return std::nullopt;
}

}  // namespace markleaf::launch
