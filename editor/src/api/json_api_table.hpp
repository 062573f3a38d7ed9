#pragma once

// The JavaScript API's method table, filled by one function per concern so
// that each part of the core keeps its own bindings next to nothing else.
// Every method declares its arguments and its result as types with field
// lists; one template decodes and validates the arguments, writes the result
// and records both types for the TypeScript generator.

#include "api/api_types.hpp"
#include "store/json.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace penvas {

class Editor;

// A refused call: `code` tells the kinds apart for the caller, `message`
// tells a person what went wrong.
class ApiError : public std::runtime_error {
 public:
  ApiError(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
  [[nodiscard]] const std::string& code() const noexcept { return code_; }

 private:
  std::string code_;
};

namespace api_code {
// The arguments are not JSON, or miss a key, or carry a value of the wrong kind.
inline constexpr const char* invalid_arguments = "invalid-arguments";
inline constexpr const char* unknown_method = "unknown-method";
// A record or snapshot handed in failed its validation.
inline constexpr const char* invalid_record = "invalid-record";
// The editor refused the operation (a missing shape, a limit, ...).
inline constexpr const char* refused = "refused";
inline constexpr const char* no_editor = "no-editor";
}  // namespace api_code

// Throws the invalid-arguments error with the method's name in front.
[[noreturn]] inline void bad_arguments(std::string_view method, const std::string& problem) {
  throw ApiError(api_code::invalid_arguments, std::string(method) + ": " + problem);
}

// What a call runs against besides the editor.
struct ApiSession {
  Editor& editor;
  // Whether store changes are turned into JSON for the change sink.
  bool& subscribed;
};

// A method without arguments.
struct NoArgs {
  template <class Self, class Visit>
  static void fields(Self&, Visit&&) {}
};

struct ApiMethod {
  // Decodes `args`, runs the method and appends its result's JSON to `out`.
  std::function<void(ApiSession&, const Json& args, std::string& out)> call;
  Json args;
  Json result;
};

struct ApiTable {
  std::unordered_map<std::string, ApiMethod> methods;
  api::Schema schema;
};

namespace detail {

template <class F>
struct HandlerSignature;

template <class C, class R, class Target, class A>
struct HandlerSignature<R (C::*)(Target&, const A&) const> {
  using Result = R;
  using Args = A;
  using On = Target;
};

}  // namespace detail

// Registers `handler`, a lambda (Editor& | ApiSession&, const Args&) -> Result.
template <class Handler>
void add_method(ApiTable& table, const std::string& name, Handler handler) {
  using Signature = detail::HandlerSignature<decltype(&Handler::operator())>;
  using Args = typename Signature::Args;
  using Result = typename Signature::Result;
  ApiMethod method;
  method.args = api::describe<Args>(table.schema);
  method.result = api::describe<std::conditional_t<std::is_void_v<Result>, api::Null, Result>>(table.schema);
  method.call = [name, handler](ApiSession& session, const Json& json, std::string& out) {
    Args args{};
    try {
      Codec<Args>::decode(&json, args, Path(name));
    } catch (const ValidationError& e) {
      throw ApiError(api_code::invalid_arguments, e.what());
    }
    auto& target = [&]() -> auto& {
      if constexpr (std::is_same_v<typename Signature::On, ApiSession>) {
        return session;
      } else {
        return session.editor;
      }
    }();
    if constexpr (std::is_void_v<Result>) {
      handler(target, args);
      out += "null";
    } else {
      Codec<Result>::write(out, handler(target, args));
    }
  };
  table.methods.insert_or_assign(name, std::move(method));
}

// Records, pages, history, styles, snapshots, preferences (json_api.cpp).
void add_store_handlers(ApiTable& table);
// Shape geometry and drawing (json_api_shapes.cpp).
void add_shape_handlers(ApiTable& table);
// Input events, tools, camera and viewport (json_api_input.cpp).
void add_input_handlers(ApiTable& table);
// Resizing shapes and the selection's handles (json_api_transform.cpp).
void add_transform_handlers(ApiTable& table);
// Exports (json_api_export.cpp).
void add_export_handlers(ApiTable& table);
// Everything one canvas frame draws, in one call (json_api_frame.cpp).
void add_frame_handlers(ApiTable& table);
// What the editor's user interface asks for: its tools, Clear all (json_api_ui.cpp).
void add_ui_handlers(ApiTable& table);
// The shape clipboard: content off and onto the page, pasted text (json_api_content.cpp).
void add_content_handlers(ApiTable& table);

// The filled table, built once.
[[nodiscard]] const ApiTable& api_table();

}  // namespace penvas
