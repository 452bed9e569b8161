// The one-road checks: the program's statements (its .cpp and .h files under the source folder,
// each statement read whole, so a product split over lines is one text) that match a pattern,
// named by file and line.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kinovar::testing {

// Every statement of the sources under `source` that matches `pattern`, as "folder/file.cpp:line",
// but those of the files `roads` (relative to `source`): where the job is done, and a file that
// has good reason to name the job too (each caller says why).
inline std::vector<std::string> statementsMatching(const std::filesystem::path& source, const std::regex& pattern,
                                                   const std::vector<std::string>& roads) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string relative = std::filesystem::relative(path, source).generic_string();
    if (std::find(roads.begin(), roads.end(), relative) != roads.end()) continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    size_t line = 1, start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] != ';' && i + 1 != all.size()) continue;
      const std::string statement = all.substr(start, i - start);
      if (std::regex_search(statement, pattern)) found.push_back(relative + ":" + std::to_string(line));
      line += size_t(std::count(statement.begin(), statement.end(), '\n'));
      start = i + 1;
    }
  }
  return found;
}

}  // namespace kinovar::testing
