// The fast JSON writer must give byte for byte what the JSON library gives:
// the page parses both, and snapshots written by either must read the same.
#include "store/json_text.hpp"

#include <gtest/gtest.h>

namespace {

using penvas::Json;

TEST(JsonText, WritesWhatTheLibraryWritesForEveryKindOfValue) {
  const Json cases[] = {
      Json(nullptr),
      Json(true),
      Json(-3),
      Json(18446744073709551615ULL),
      Json(0.1),
      Json(3.0),
      Json(-1.5e-300),
      Json(1e21),
      Json(""),
      Json("quote \" backslash \\ slash / tab \t newline \n bell \x07 del \x7f"),
      Json("naïve — 👉 日本"),
      Json::array(),
      Json::object(),
      Json::parse(R"({"b":[1,2.5,{"z":null,"a":"x"}],"a":{"":false},"c":"data:image/png;base64,iVBOR+/=="})"),
  };
  for (const Json& value : cases) {
    EXPECT_EQ(penvas::json_text::to_text(value), value.dump()) << value.dump();
  }
}

}  // namespace
