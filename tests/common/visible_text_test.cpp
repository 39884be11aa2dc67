/*
 * Checks that visibleText leaves printable text as it is and spells control and non-ASCII bytes as
 * escapes, one table row at a time.
 */
#include "common/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvan {
namespace {

struct VisibleCase {
  // A std::string, not a C string, so that a row can hold a null byte in its text.
  std::string text;
  const char* shown;
};

class VisibleText : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleText, ShowsEveryByte) {
  EXPECT_EQ(visibleText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, VisibleText,
    ::testing::Values(VisibleCase{"5O000. 'A B' ~", "5O000. 'A B' ~"}, VisibleCase{"2\r", "2\\r"},
                      VisibleCase{std::string("2\0", 2), "2\\0"}, VisibleCase{"\t\n", "\\t\\n"},
                      VisibleCase{"a\\r", "a\\\\r"}, VisibleCase{"\x1b[2J", "\\x1b[2J"},
                      VisibleCase{"\x7f\x01", "\\x7f\\x01"},
                      VisibleCase{"\xef\xbb\xbf", "\\xef\\xbb\\xbf"}, VisibleCase{"\xff", "\\xff"},
                      VisibleCase{"", ""}));

}  // namespace
}  // namespace korvan
