// A file that exists but cannot be read, or a report or data file that
// cannot be created where no file of that name exists: the screen keeps its
// message ("INPUT FILE DOES NOT EXIST!!!", "OUTPUT FILE ALREADY EXISTS!!!"),
// and standard error gives the system's reason. Names are shown with every
// byte visible, so a carriage return or an escape sequence in a name
// cannot hide or rewrite the message.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

// A place the system refuses, for this user: a file that exists but cannot
// be opened for reading, and a folder in which nothing can be created. Root
// passes over permission bits, but a write-only file of sysfs cannot be
// read, and nothing can be created in /sys, even by root.
std::optional<std::string> unreadableFile(const ScratchDirectory& directory) {
  if (geteuid() != 0) {
    writeText(directory / "locked.dat", exampleFile());
    fs::permissions(directory / "locked.dat", fs::perms::none);
    return "locked.dat";
  }
  if (fs::exists("/sys/bus/pci/rescan")) return "/sys/bus/pci/rescan";
  return std::nullopt;
}

std::optional<std::string> folderWithoutWritePermission(const ScratchDirectory& directory) {
  if (geteuid() != 0) {
    fs::create_directory(directory / "locked");
    fs::permissions(directory / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    return "locked";
  }
  if (fs::is_directory("/sys")) return "/sys";
  return std::nullopt;
}

TEST(FileErrors, AnInputThatExistsButCannotBeReadGivesTheReason) {
  const ScratchDirectory directory;
  const std::optional<std::string> input = unreadableFile(directory);
  if (!input) GTEST_SKIP() << "no file this user cannot read";
  const ChildResult result = runKorvan(directory, {*input, "r.rpt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.errors.starts_with("korvan: cannot open the problem data file \"" + *input +
                                        "\": Permission denied\n"))
      << result.errors;
  EXPECT_NE(result.screen.find("INPUT FILE DOES NOT EXIST!!!  TRY AGAIN! ENTER INPUT"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(directory / "r.rpt"));
}

TEST(FileErrors, AReportInAFolderWithoutWritePermissionGivesTheReason) {
  const ScratchDirectory directory;
  writeText(directory / "in.dat", exampleFile());
  const std::optional<std::string> folder = folderWithoutWritePermission(directory);
  if (!folder) GTEST_SKIP() << "no folder this user cannot write in";
  const std::string report = *folder + "/r.rpt";
  const ChildResult result = runKorvan(directory, {"in.dat", report});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.errors.starts_with("korvan: cannot create the report file \"" + report +
                                        "\": Permission denied\n"))
      << result.errors;
  EXPECT_NE(result.screen.find("OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN! ENTER OUTPUT"),
            std::string::npos);
}

TEST(FileErrors, ADataFileInAFolderWithoutWritePermissionGivesTheReason) {
  const ScratchDirectory directory;
  const std::optional<std::string> folder = folderWithoutWritePermission(directory);
  if (!folder) GTEST_SKIP() << "no folder this user cannot write in";
  ChildRun run;
  run.program = KORVAN_PREP_BINARY;
  run.directory = directory.path();
  run.keyboard = *folder + "/check.dat\n";
  const ChildResult result = runChild(run);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "korvan-prep: cannot create the data file \"" + *folder +
                               "/check.dat\": Permission denied\n");
}

// Names with bytes a terminal would act on, in the messages of both
// programs.
struct NameCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  std::string keyboard;
  int status;
  std::string message;  // the first line on standard error
};

void PrintTo(const NameCase& row, std::ostream* out) {
  *out << row.name;
}

class NamesInMessages : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesInMessages, ShowEveryByte) {
  const NameCase& row = GetParam();
  const ScratchDirectory directory;
  writeText(directory / "in.dat", exampleFile());
  ChildRun run;
  run.program = row.program;
  run.arguments = row.arguments;
  run.directory = directory.path();
  run.keyboard = row.keyboard;
  const ChildResult result = runChild(run);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.errors.substr(0, result.errors.find('\n') + 1), row.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamesInMessages,
    ::testing::Values(
        NameCase{"carriage_return_in_an_input_name",
                 KORVAN_BINARY,
                 {"in.dat\r", "r.rpt"},
                 "",
                 1,
                 "korvan: cannot open the problem data file \"in.dat\\r\": No such file or "
                 "directory"},
        NameCase{"escape_sequence_in_a_report_name",
                 KORVAN_BINARY,
                 {"in.dat", "nodir/\x1b[2Jr.rpt"},
                 "",
                 1,
                 "korvan: cannot create the report file \"nodir/\\x1b[2Jr.rpt\": No such file or "
                 "directory"},
        NameCase{"escape_sequence_in_an_option",
                 KORVAN_BINARY,
                 {"--\x1b[2J"},
                 "",
                 2,
                 "korvan: unknown option \"--\\x1b[2J\"; \"korvan --help\" lists the options"},
        NameCase{"utf8_in_a_data_file_name",
                 KORVAN_PREP_BINARY,
                 {},
                 "nodir/donn\xc3\xa9"
                 "es.dat\n",
                 1,
                 "korvan-prep: cannot create the data file \"nodir/donn\\xc3\\xa9es.dat\": No "
                 "such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
