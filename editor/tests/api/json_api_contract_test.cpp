// Every method of the JavaScript API, walked from the core's own description:
// arguments of the wrong kind and missing keys are refused with a structured
// error naming the method, and no call, malformed or plausible, escapes as an
// exception or leaves the core unusable.
#include "penvas/editor_api.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace penvas {
namespace {

class Samples {
 public:
  explicit Samples(const Json& types) : types_(types) {}

  // A value of the described type (the first choice wherever there is one).
  [[nodiscard]] Json valid(const Json& type) const {
    if (type.is_string()) {
      const auto& name = type.get_ref<const std::string&>();
      if (name == "number") return 1;
      if (name == "boolean") return false;
      if (name == "string") return "shape:a";
      if (name == "null") return nullptr;
      return Json::object();  // json, object
    }
    if (type.contains("ref")) return valid(types_.at(type["ref"].get<std::string>()));
    if (type.contains("array")) return Json::array();
    if (type.contains("map")) return Json::object();
    if (type.contains("nullable")) return nullptr;
    if (type.contains("literal")) return type["literal"][0];
    if (type.contains("union")) return valid(type["union"][0]);
    if (type.contains("tuple")) {
      Json out = Json::array();
      for (const auto& item : type["tuple"]) out.push_back(valid(item));
      return out;
    }
    Json out = Json::object();
    for (const auto& field : type.at("fields")) {
      if (!field["optional"].get<bool>()) out[field["name"].get<std::string>()] = valid(field["type"]);
    }
    return out;
  }

  // A value no decoder of the type accepts; nullopt where any value fits.
  [[nodiscard]] std::optional<Json> wrong(const Json& type) const {
    if (type.is_string()) {
      const auto& name = type.get_ref<const std::string&>();
      if (name == "number") return "1";
      if (name == "boolean") return "yes";
      if (name == "string") return 7;
      if (name == "object") return 7;
      return std::nullopt;  // json, null
    }
    if (type.contains("ref")) return wrong(types_.at(type["ref"].get<std::string>()));
    if (type.contains("nullable")) return wrong(type["nullable"]);
    if (type.contains("literal")) return "no-such-choice";
    if (type.contains("array") || type.contains("tuple")) return "not a list";
    if (type.contains("union")) return true;
    return 7;  // fields, map
  }

  [[nodiscard]] Json fields_of(const Json& type) const {
    if (type.contains("ref")) return fields_of(types_.at(type["ref"].get<std::string>()));
    return type.at("fields");
  }

 private:
  const Json& types_;
};

TEST(EditorApiContract, EveryMethodRefusesMalformedArgumentsWithAStructuredErrorNamingIt) {
  testing::FakeHost host;
  EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  (void)api.call("createShapes", R"({"shapes":[{"id":"shape:a","type":"geo","props":{"w":40,"h":40}},
                                             {"id":"shape:b","type":"text","x":80}]})");
  const Json description = Json::parse(EditorApi::describe());
  const Samples samples(description.at("types"));
  ASSERT_GT(description.at("methods").size(), 80U);

  // Any answer at all must be {"ok": ...} or a structured error.
  const auto answer = [&](const std::string& method, const std::string& args) {
    const std::string text = api.call(method, args);
    const Json parsed = Json::parse(text);
    EXPECT_TRUE(parsed.contains("ok") || (parsed.contains("error") && parsed["error"].contains("code") &&
                                          parsed["error"].contains("message")))
        << method << " " << args << " -> " << text;
    return parsed;
  };
  const auto expect_refused = [&](const std::string& method, const Json& args, const std::string& why) {
    const Json parsed = answer(method, args.is_string() ? args.get<std::string>() : args.dump());
    ASSERT_TRUE(parsed.contains("error")) << method << " accepted " << why << ": " << args.dump();
    EXPECT_EQ(parsed["error"]["code"], "invalid-arguments") << method << " " << why << ": " << parsed.dump();
    EXPECT_NE(parsed["error"]["message"].get<std::string>().find(method), std::string::npos)
        << method << " " << why << ": " << parsed.dump();
  };

  for (const auto& [method, types] : description.at("methods").items()) {
    SCOPED_TRACE(method);
    const Json fields = samples.fields_of(types.at("args"));
    const Json valid = samples.valid(types.at("args"));
    expect_refused(method, Json("[1]"), "a list for the arguments");
    expect_refused(method, Json("{\"unclosed"), "text that is not JSON");
    Json unexpected = valid;
    unexpected["noSuchArgument"] = 1;
    expect_refused(method, unexpected, "an unknown key");
    for (const auto& field : fields) {
      const std::string name = field["name"].get<std::string>();
      if (!field["optional"].get<bool>()) {
        Json missing = valid;
        missing.erase(name);
        expect_refused(method, missing, "without " + name);
      }
      if (const auto bad = samples.wrong(field["type"])) {
        Json wrong = valid;
        wrong[name] = *bad;
        expect_refused(method, wrong, name + " = " + bad->dump());
      }
    }
    // Well-formed arguments may still be refused (no such shape), but only
    // ever with an answer.
    answer(method, valid.dump());
  }

  EXPECT_EQ(Json::parse(api.call("teleport", "{}"))["error"],
            (Json{{"code", "unknown-method"}, {"message", "Unknown editor method teleport"}}));
  (void)api.call("createShapes", R"({"shapes":[{"id":"shape:z","type":"geo"}]})");
  EXPECT_EQ(Json::parse(api.call("getShape", R"({"id":"shape:z"})"))["ok"]["type"], "geo")
      << "the core still works after every refusal";
}

}  // namespace
}  // namespace penvas
