#pragma once
// Fixtures for the installer's tests: a temporary directory tree, a distribution of seven small
// files, and a DDE library that records what the installer sends.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "installer/dde.h"
#include "installer/install_resources.h"
#include "installer/install_steps.h"

namespace installer_test {

// A fresh directory, removed with everything in it at the end; the current directory is put
// back too, since creating the destination walks into it.
class TempTree {
 public:
  TempTree() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/scrivel-install-XXXXXX";
    root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr) previous_ = here;
  }
  ~TempTree() {
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) std::abort();
    std::error_code error;
    if (!root_.empty()) std::filesystem::remove_all(root_, error);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

 private:
  std::string root_;
  std::string previous_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string CurrentDirectory() {
  char here[PATH_MAX];
  return ::getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string();
}

// The seven files in `directory`, each with its own content (its name repeated to `size` bytes),
// except those in `missing`.
inline std::map<std::string, std::string> MakeDistribution(const std::string& directory, std::size_t size = 1500,
                                                           const std::vector<std::string>& missing = {}) {
  std::map<std::string, std::string> contents;
  for (std::string_view name : DistributionFiles()) {
    const std::string file(name);
    if (std::find(missing.begin(), missing.end(), file) != missing.end()) continue;
    std::string text;
    while (text.size() < size) text += file + "\n";
    text.resize(size);
    WriteFile(directory + "/" + file, text);
    contents[file] = text;
  }
  return contents;
}

// One call into the DDE library, in order.
struct DdeCall {
  std::string function;
  std::string text;  // string handles' texts; an execute's bytes, terminating zero included
  DWORD number = 0;  // code page, flags or time-out
  UINT format = 0;
  UINT type = 0;
};

// Records every call; opens conversations unless `refuseConnections`, accepts executes unless
// `rejectCommands`.
class RecordingDde : public IDdeLibrary {
 public:
  UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd) override {
    calls.push_back({"DdeInitialize", {}, afCmd});
    callback = pfnCallback;
    *pidInst = 7;
    return initializeResult;
  }
  HSZ DdeCreateStringHandle(DWORD /*idInst*/, const char* psz, int iCodePage) override {
    calls.push_back({"DdeCreateStringHandle", psz, static_cast<DWORD>(iCodePage)});
    strings[next_] = psz;
    return next_++;
  }
  HCONV DdeConnect(DWORD /*idInst*/, HSZ hszService, HSZ hszTopic, const void* pCC) override {
    calls.push_back({"DdeConnect", strings[hszService] + "|" + strings[hszTopic] + (pCC != nullptr ? "|context" : "")});
    return refuseConnections ? 0 : next_++;
  }
  HDDEDATA DdeClientTransaction(const BYTE* pData, DWORD cbData, HCONV /*hConv*/, HSZ hszItem, UINT wFmt, UINT wType,
                                DWORD dwTimeout, DWORD* pdwResult) override {
    calls.push_back(
        {"DdeClientTransaction", std::string(reinterpret_cast<const char*>(pData), cbData), dwTimeout, wFmt, wType});
    if (hszItem != 0) calls.back().function += " with item";
    if (pdwResult == nullptr) calls.back().function += " without result";
    return rejectCommands ? 0 : 1;
  }
  BOOL DdeDisconnect(HCONV /*hConv*/) override {
    calls.push_back({"DdeDisconnect", {}});
    return TRUE;
  }
  BOOL DdeFreeStringHandle(DWORD /*idInst*/, HSZ hsz) override {
    calls.push_back({"DdeFreeStringHandle", strings[hsz]});
    return TRUE;
  }
  BOOL DdeUninitialize(DWORD /*idInst*/) override {
    calls.push_back({"DdeUninitialize", {}});
    return TRUE;
  }

  // The commands executed, without their terminating zero.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const DdeCall& call : calls) {
      if (call.function == "DdeClientTransaction") commands.push_back(call.text.substr(0, call.text.size() - 1));
    }
    return commands;
  }

  std::vector<DdeCall> calls;
  PFNCALLBACK callback = nullptr;
  UINT initializeResult = DMLERR_NO_ERROR;
  bool refuseConnections = false;
  bool rejectCommands = false;

 private:
  std::map<HSZ, std::string> strings;
  DWORD next_ = 100;
};

// An installer whose destination is set and whose menu target is `library`, as OK leaves it.
class MenuInstaller : public CInstaller {
 public:
  MenuInstaller(const std::string& destination, IDdeLibrary& library) {
    m_strDest = destination;
    SetDdeLibrary(&library);
  }
};

}  // namespace installer_test
