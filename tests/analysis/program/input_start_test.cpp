// The kind of input told by its content, and a data file handed on whole
// after the white space read to tell it.

#include "analysis/program/input_start.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

#include "analysis/input/problem_document.hpp"

namespace korvan {
namespace {

TEST(InputStart, ADocumentBeginsWithABraceAfterWhiteSpace) {
  struct Case {
    const char* start;
    bool document;
    const char* whiteSpace;
  };
  for (const Case& c :
       {Case{"{\"format\"", true, ""}, Case{" \r\n\t {", true, " \r\n\t "},
        Case{"     NO. OF PROBLEMS\n", false, "     "}, Case{"", false, ""},
        Case{"  \n", false, "  \n"}, Case{"[{}]", false, ""},
        // A byte-order mark is passed over; part of one is not.
        Case{"\xef\xbb\xbf{", true, ""}, Case{"\xef\xbb\xbf \n{", true, " \n"},
        Case{"\xef\xbb\xbf     NO. OF", false, "     "}, Case{"\xef\xbb\xbf", false, ""},
        Case{"\xef\xbb{", false, "\xef\xbb"}, Case{" \xef\xbb\xbf{", false, " "}}) {
    std::istringstream in(c.start);
    const InputStart start = readInputStart(in);
    EXPECT_EQ(start.document, c.document) << c.start;
    EXPECT_EQ(start.whiteSpace, c.whiteSpace) << c.start;
    // The library (and the browser) tell a document by its text alike.
    EXPECT_EQ(input::looksLikeProblemDocument(c.start), c.document) << c.start;
  }
}

TEST(InputStart, TheDataFileIsHandedOnByteForByte) {
  // Longer than the buffer's block, with the white space that was read.
  std::string file = "  \n     NO. OF PROBLEMS\n";
  for (int i = 0; i < 3000; ++i) file += "  " + std::to_string(i) + " 1.5 2.5\n";
  std::istringstream in(file);
  const InputStart start = readInputStart(in);
  ASSERT_FALSE(start.document);
  PrefixedBuffer buffer(start.whiteSpace, *in.rdbuf());
  std::istream handedOn(&buffer);
  std::string line, lines;
  while (std::getline(handedOn, line)) lines += line + "\n";
  EXPECT_EQ(lines, file);

  std::istringstream document("\n {\"version\": 1}\n");
  const InputStart documentStart = readInputStart(document);
  ASSERT_TRUE(documentStart.document);
  EXPECT_EQ(readProblemDocumentText(documentStart, document), "\n {\"version\": 1}\n");
}

}  // namespace
}  // namespace korvan
