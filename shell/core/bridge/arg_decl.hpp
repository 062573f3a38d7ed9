#pragma once

#include <string>

namespace markleaf::bridge {

// How an argument's JSON value is decoded before a command body sees it.
enum class ArgType {
  text,         // a JSON string
  bytes,        // a JSON array of integers 0-255, one per byte
  json_record,  // a JSON object, handed to the body as it is
};

struct ArgDecl {
  std::string key;
  ArgType type;
};

}  // namespace markleaf::bridge
