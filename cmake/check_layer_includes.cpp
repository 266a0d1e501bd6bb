// check_layer_includes RULES STAMP
//
// Fails, naming file, line and header, when a source of one folder includes a header of the source
// tree that its folder may not use, and naming the chain when the headers its sources reach include
// each other in a loop; on success writes STAMP, which the folder's library waits for.
// RULES (written by scrivel_check_includes() in cmake/Layers.cmake) has one entry a line:
//   root DIR      the source tree: a header is the project's when it is a file under DIR
//   folder DIR    the folder whose sources these are, relative to the root (for the messages)
//   allow DIR     a folder whose headers they may include (the folder itself is one)
//   header PATH   a single header they may include besides
//   file PATH     a source to check
// Quoted and angle-bracket includes are both read, as the compiler finds them: a quoted one beside
// the including file first, then under the root. Headers outside the tree (the standard library,
// Qt, ...) are always allowed. Comments and string literals are skipped, so a commented-out include
// neither passes nor fails.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rules {
  fs::path root;
  std::string folder;
  std::set<std::string> folders;
  std::set<std::string> headers;
  std::vector<fs::path> files;
};

struct Include {
  int line = 0;
  bool angle = false;
  std::string name;
};

bool ReadRules(const fs::path& path, Rules& rules) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the rules\n", path.string().c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "root") {
      rules.root = fs::path(value).lexically_normal();
    } else if (key == "folder") {
      rules.folder = value;
    } else if (key == "allow") {
      rules.folders.insert(fs::path(value).lexically_normal().generic_string());
    } else if (key == "header") {
      rules.headers.insert(fs::path(value).lexically_normal().generic_string());
    } else if (key == "file") {
      rules.files.emplace_back(value);
    } else {
      std::fprintf(stderr, "%s: unknown entry \"%s\"\n", path.string().c_str(), key.c_str());
      return false;
    }
  }
  if (rules.root.empty()) {
    std::fprintf(stderr, "%s: no root\n", path.string().c_str());
    return false;
  }
  return true;
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The #include directives of `text`, in order, outside comments and literals.
std::vector<Include> FindIncludes(std::string_view text) {
  std::vector<Include> includes;
  int line = 1;
  bool lineStart = true;  // only blanks and comments so far on this line
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      i += 2;
      while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
        if (text[i] == '\n') ++line;
        ++i;
      }
      i = i < n ? i + 2 : n;
    } else if (c == '#' && lineStart) {
      lineStart = false;
      ++i;
      skipBlanks();
      const std::size_t word = i;
      while (i < n && IsIdentifierChar(text[i])) ++i;
      if (text.substr(word, i - word) != "include") continue;
      skipBlanks();
      if (i >= n || (text[i] != '"' && text[i] != '<')) continue;
      const char close = text[i] == '"' ? '"' : '>';
      const std::size_t start = ++i;
      while (i < n && text[i] != close && text[i] != '\n') ++i;
      if (i >= n || text[i] != close) continue;
      includes.push_back({line, close == '>', std::string(text.substr(start, i - start))});
      ++i;
    } else if (IsIdentifierChar(c)) {
      lineStart = false;
      const std::size_t word = i;
      while (i < n && IsIdentifierChar(text[i])) ++i;
      const std::string_view id = text.substr(word, i - word);
      const bool digits = c >= '0' && c <= '9';
      if (digits) {
        // A number: its digit separators (1'000) are no character literals.
        while (i < n && (IsIdentifierChar(text[i]) || text[i] == '.' || text[i] == '\'')) ++i;
      } else if (i < n && text[i] == '"' && !id.empty() && id.back() == 'R' &&
                 (id == "R" || id == "LR" || id == "uR" || id == "UR" || id == "u8R")) {
        // A raw string: R"delim( ... )delim", over any number of lines.
        const std::size_t open = text.find('(', i + 1);
        if (open == std::string_view::npos) break;
        // Appended, not concatenated: GCC 12 at -O3 misreads `")" + std::string(...)` as overlapping copies.
        std::string terminator = ")";
        terminator.append(text.substr(i + 1, open - i - 1));
        terminator.push_back('"');
        const std::size_t end = text.find(terminator, open + 1);
        const std::size_t stop = end == std::string_view::npos ? n : end + terminator.size();
        for (std::size_t k = i; k < stop; ++k) {
          if (text[k] == '\n') ++line;
        }
        i = stop;
      }
    } else if (c == '"' || c == '\'') {
      lineStart = false;
      ++i;
      while (i < n && text[i] != c && text[i] != '\n') {
        i += text[i] == '\\' && i + 1 < n && text[i + 1] != '\n' ? 2 : 1;
      }
      if (i < n && text[i] == c) ++i;
    } else {
      lineStart = false;
      ++i;
    }
  }
  return includes;
}

// The header `include` names, relative to the root, or empty when it is not a file of the tree.
std::string ProjectHeader(const Rules& rules, const fs::path& file, const Include& include) {
  std::vector<fs::path> candidates;
  if (!include.angle) candidates.push_back(file.parent_path() / include.name);
  candidates.push_back(rules.root / include.name);
  for (const fs::path& candidate : candidates) {
    std::error_code error;
    if (!fs::is_regular_file(candidate, error)) continue;
    const fs::path relative = candidate.lexically_normal().lexically_relative(rules.root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
  }
  return {};
}

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The loops among the headers of the tree that `file` reaches, each told once: a header on the
// way that includes, directly or not, a header before it on the way.
class LoopFinder {
 public:
  explicit LoopFinder(const Rules& rules) : m_rules(rules) {}

  // Walks from `file`; the number of loops newly found.
  int From(const fs::path& file, const std::string& name) {
    m_found = 0;
    Visit(file, name);
    return m_found;
  }

 private:
  enum class State { kOnTheWay, kDone };

  void Visit(const fs::path& file, const std::string& name) {
    m_state[name] = State::kOnTheWay;
    m_way.push_back(name);
    std::string text;
    if (ReadText(file, text)) {
      for (const Include& include : FindIncludes(text)) {
        const std::string header = ProjectHeader(m_rules, file, include);
        if (header.empty()) continue;
        const auto seen = m_state.find(header);
        if (seen == m_state.end()) {
          Visit(m_rules.root / header, header);
        } else if (seen->second == State::kOnTheWay) {
          Report(file, include, header);
        }
      }
    }
    m_way.pop_back();
    m_state[name] = State::kDone;
  }

  void Report(const fs::path& file, const Include& include, const std::string& header) {
    std::string chain;
    bool in = false;
    for (const std::string& step : m_way) {
      in = in || step == header;
      if (in) chain += step + " -> ";
    }
    chain += header;
    std::fprintf(stderr, "%s:%d: error: include loop: %s\n", file.string().c_str(), include.line, chain.c_str());
    ++m_found;
  }

  const Rules& m_rules;
  std::map<std::string, State> m_state;
  std::vector<std::string> m_way;
  int m_found = 0;
};

std::string AllowedList(const Rules& rules) {
  std::string list;
  for (const std::string& folder : rules.folders) list += (list.empty() ? "" : ", ") + folder + "/";
  for (const std::string& header : rules.headers) list += (list.empty() ? "" : ", ") + header;
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: check_layer_includes RULES STAMP\n");
    return 2;
  }
  Rules rules;
  if (!ReadRules(argv[1], rules)) return 2;
  const fs::path stamp = argv[2];
  std::error_code ignored;
  fs::remove(stamp, ignored);

  int failures = 0;
  int loops = 0;
  LoopFinder finder(rules);
  for (const fs::path& file : rules.files) {
    std::string text;
    if (!ReadText(file, text)) {
      std::fprintf(stderr, "%s: error: cannot read this file\n", file.string().c_str());
      return 2;
    }
    const fs::path relative = file.lexically_normal().lexically_relative(rules.root);
    loops += finder.From(file, relative.empty() ? file.generic_string() : relative.generic_string());
    for (const Include& include : FindIncludes(text)) {
      const std::string header = ProjectHeader(rules, file, include);
      if (header.empty() || rules.headers.count(header) != 0) continue;
      const std::string folder = fs::path(header).parent_path().generic_string();
      if (rules.folders.count(folder) != 0) continue;
      const char open = include.angle ? '<' : '"';
      const char close = include.angle ? '>' : '"';
      std::fprintf(stderr, "%s:%d: error: #include %c%s%c: %s/ may not include %s/ (it may include %s)\n",
                   file.string().c_str(), include.line, open, include.name.c_str(), close, rules.folder.c_str(),
                   folder.empty() ? "." : folder.c_str(), AllowedList(rules).c_str());
      ++failures;
    }
  }
  if (failures != 0) {
    std::fprintf(stderr, "%s/: %d include%s across the layers\n", rules.folder.c_str(), failures,
                 failures == 1 ? "" : "s");
  }
  if (loops != 0) {
    std::fprintf(stderr, "%s/: %d include loop%s\n", rules.folder.c_str(), loops, loops == 1 ? "" : "s");
  }
  if (failures != 0 || loops != 0) return 1;
  std::ofstream out(stamp);
  out << "ok\n";
  return out ? 0 : 2;
}
