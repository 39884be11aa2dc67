// The layers of the sources, as docs/layout.md draws them: which folder's
// files may include which folder's headers, and that no file includes
// itself round a loop. A new include that crosses a layer the wrong way
// fails here, naming the file and the header.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {
namespace {

namespace fs = std::filesystem;

const fs::path source = KORVAN_SOURCE_DIR;

// Each folder and the folders whose headers it may include besides its
// own. "korvan/integration_modes", "korvan/value_columns" and
// "korvan/units" are the public headers that the analysis takes (the
// vocabulary of the modes, the names of a position's values and the units
// its outputs are written in); the other public headers are the
// library's, and of input/, which checks the library's problem types and
// problem documents into the frame's model for the library and the
// program alike.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed{
      {"common", {}},
      {"include/korvan", {}},
      {"analysis/problem", {"common", "korvan/units"}},
      {"analysis/layers", {"analysis/problem", "common"}},
      {"analysis/transform", {"analysis/problem", "analysis/layers", "common"}},
      // The two engines, peers: neither includes the other.
      {"analysis/stepping",
       {"analysis/problem", "analysis/layers", "analysis/transform", "common"}},
      {"analysis/adaptive",
       {"analysis/problem", "analysis/layers", "analysis/transform", "common",
        "korvan/integration_modes"}},
      {"analysis/modes",
       {"analysis/problem", "analysis/stepping", "analysis/adaptive", "common",
        "korvan/integration_modes", "korvan/units"}},
      // Back-calculation: over the adaptive integration, beside the modes;
      // the library's drops and roles checked through input/.
      {"analysis/backcalc",
       {"analysis/problem", "analysis/adaptive", "analysis/input", "common", "include/korvan"}},
      {"analysis/data_file", {"analysis/problem", "common"}},
      {"analysis/input", {"analysis/problem", "common", "include/korvan"}},
      {"analysis/report",
       {"analysis/problem", "analysis/modes", "common", "korvan/integration_modes",
        "korvan/units"}},
      {"analysis/results",
       {"analysis/problem", "analysis/stepping", "analysis/modes", "analysis/report", "common",
        "korvan/integration_modes", "korvan/value_columns", "korvan/units"}},
      {"analysis/program",
       {"analysis/problem", "analysis/stepping", "analysis/modes", "analysis/data_file",
        "analysis/input", "analysis/report", "analysis/results", "common",
        "korvan/integration_modes", "korvan/units"}},
      {"prep", {"common"}},
      {"api",
       {"analysis/problem", "analysis/stepping", "analysis/adaptive", "analysis/backcalc",
        "analysis/modes", "analysis/data_file", "analysis/input", "analysis/report", "analysis/results", "prep",
        "common", "include/korvan", "korvan/integration_modes"}},
      // Over the public API only.
      {"python/extension", {"include/korvan", "korvan/integration_modes"}},
      {"design", {"include/korvan", "korvan/integration_modes", "korvan/value_columns"}},
      // korvan-backcalc: over the public API, with the command line of common/
      // and the new files of report/.
      {"backcalc_program", {"include/korvan", "korvan/units", "common", "analysis/report"}},
  };
  return allowed;
}

struct Include {
  std::string header;  // as the source root or include/ names it
  int line = 0;
};

// The header a line's `#include "..."` names, or nothing: blanks may stand
// before and after the '#'. (<regex> would do, but under the sanitizers
// libstdc++'s regex compiler draws -Wmaybe-uninitialized.)
std::optional<std::string> quotedInclude(std::string_view text) {
  const auto skipBlanks = [&text] {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  };
  skipBlanks();
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  skipBlanks();
  if (!text.starts_with("include")) return std::nullopt;
  text.remove_prefix(7);
  skipBlanks();
  if (!text.starts_with('"')) return std::nullopt;
  text.remove_prefix(1);
  const std::size_t end = text.find('"');
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, end));
}

// The project's own headers a file includes ("..." includes only).
std::vector<Include> includesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (std::optional<std::string> header = quotedInclude(text)) {
      found.push_back({std::move(*header), line});
    }
  }
  return found;
}

// The file a header names, relative to the source root: public headers
// live under include/, the extension's own beside it.
std::string resolved(const Include& include, const std::string& folder) {
  if (include.header.starts_with("korvan/")) return "include/" + include.header;
  if (include.header.find('/') == std::string::npos) return folder + "/" + include.header;
  return include.header;
}

std::string folderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

// What an include counts as in the rules: its folder, or one of the public
// headers the analysis may take.
std::string ruleNameOf(const std::string& path) {
  for (const std::string vocabulary : {"integration_modes", "value_columns", "units"}) {
    if (path == "include/korvan/" + vocabulary + ".hpp") return "korvan/" + vocabulary;
  }
  return folderOf(path);
}

std::map<std::string, std::vector<Include>> sourceFiles() {
  std::map<std::string, std::vector<Include>> files;
  for (const auto& [folder, allowed] : allowedIncludes()) {
    for (const auto& entry : fs::directory_iterator(source / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".hpp" && extension != ".in") continue;
      const std::string path = fs::relative(entry.path(), source).generic_string();
      files[path] = includesOf(entry.path());
    }
  }
  return files;
}

TEST(IncludeRules, EveryFolderIncludesOnlyTheLayersBelowIt) {
  for (const auto& [path, includes] : sourceFiles()) {
    const std::string folder = folderOf(path);
    const std::set<std::string>& allowed = allowedIncludes().at(folder);
    for (const Include& include : includes) {
      const std::string target = resolved(include, folder);
      if (folderOf(target) == folder) continue;
      const std::string rule = ruleNameOf(target);
      // The public API's headers other than the modes' vocabulary count as
      // include/korvan.
      const bool permitted = allowed.contains(rule) ||
                             (rule.starts_with("korvan/") && allowed.contains("include/korvan"));
      EXPECT_TRUE(permitted) << path << ":" << include.line << " includes " << include.header
                             << ", which " << folder << " may not include";
    }
  }
}

TEST(IncludeRules, NoFileIncludesItselfRoundALoop) {
  const auto files = sourceFiles();
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    state[file] = 1;
    path.push_back(file);
    const auto found = files.find(file);
    if (found != files.end()) {
      for (const Include& include : found->second) {
        const std::string target = resolved(include, folderOf(file));
        if (!files.contains(target)) continue;
        if (state[target] == 1) {
          std::string loop;
          for (auto at = std::find(path.begin(), path.end(), target); at != path.end(); ++at) {
            loop += *at + " -> ";
          }
          ADD_FAILURE() << "a loop of includes: " << loop << target;
        } else if (state[target] == 0) {
          visit(target);
        }
      }
    }
    path.pop_back();
    state[file] = 2;
  };
  for (const auto& [file, includes] : files) {
    if (state[file] == 0) visit(file);
  }
}

// The table covers every source folder: a new folder needs its rule.
TEST(IncludeRules, EverySourceFolderHasARule) {
  for (const char* root : {"analysis", "api", "backcalc_program", "common", "design", "prep"}) {
    std::vector<fs::path> folders{source / root};
    for (const auto& entry : fs::recursive_directory_iterator(source / root)) {
      if (entry.is_directory()) folders.push_back(entry.path());
    }
    for (const fs::path& folder : folders) {
      bool hasSources = false;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        hasSources = hasSources || extension == ".cpp" || extension == ".hpp";
      }
      if (!hasSources) continue;
      const std::string name = fs::relative(folder, source).generic_string();
      EXPECT_TRUE(allowedIncludes().contains(name)) << name << " has no rule of its includes";
    }
  }
}

}  // namespace
}  // namespace korvan
