#pragma once
// What the installer's form does, without the form: create the destination directory, copy the
// distribution's files into it and create the program group. The form (installer/qt) derives from
// it and shows the status line; tests drive it directly.

#include <string>
#include <string_view>

#include "installer/dde.h"
#include "platform/framework/types.h"

class CInstaller {
 public:
  CInstaller();
  virtual ~CInstaller() = default;
  CInstaller(const CInstaller&) = delete;
  CInstaller& operator=(const CInstaller&) = delete;

  // Creates the destination with any missing parents; the directories it created are removed
  // again when a later one fails. Leaves the current directory at the destination on success.
  BOOL CreateTargetDirectory();
  // The 8.3 rule, in characters, for one path component the installer creates.
  static BOOL IsValidNameComponent(std::string_view component);
  // Whether source and destination are the same directory.
  BOOL SourceIsDestination() const;
  // The distribution's files in order, stopping at the first that fails; nothing when the source is the
  // destination.
  BOOL CopyAllFiles();
  BOOL CopyOneFile(std::string_view name);
  BOOL InstallFilesAndGroup();
  // The program group's seven commands, sent through the DDE library (installer/progman.cpp).
  BOOL CreateProgramGroup();

  // A leading "~" is the home directory; relative paths as typed are taken from the directory
  // the installer started in, so that walking into the destination (or a failed attempt's walk)
  // does not change what they name.
  void MakeFieldsAbsolute();

  // The DDE library the group commands go through (not owned); the desktop menu's by default.
  void SetDdeLibrary(IDdeLibrary* library) { m_pDdeLibrary = library; }

  std::string m_strSource;
  std::string m_strDest;

 protected:
  virtual void SetStatusText(const std::string& /*text*/) {}

 private:
  IDdeLibrary* m_pDdeLibrary = nullptr;
  std::string m_strStartDirectory;
};

// The directory of the running installer: its own file name up to the last "/" ("/" for a
// program in the root directory).
std::string DefaultSourcePath();
// The user's home directory followed by "/scrivel".
std::string DefaultDestinationPath();
// $HOME, else the user's entry in the password file, without a trailing "/"; empty when neither
// names one.
std::string HomeDirectory();

// Sends one command to Program Manager's stand-in: TRUE when it was accepted.
BOOL ExecuteProgmanCommand(IDdeLibrary& dde, DWORD idInst, const char* command);
// The client's DDE callback: answers every event with the null handle.
HDDEDATA DdeCallback(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData, DWORD dwData1,
                     DWORD dwData2);
