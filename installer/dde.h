#pragma once
// The client side of the DDE library, as an interface: the installer sends its group commands
// through it, the platform's target (desktop_menu.h) answers them, and tests record them.
// Handles are plain numbers; 0 is the null handle.

#include <cstddef>

#include "platform/framework/types.h"

using HSZ = DWORD;
using HCONV = DWORD;
using HDDEDATA = DWORD;

using PFNCALLBACK = HDDEDATA (*)(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData, DWORD dwData1,
                                 DWORD dwData2);

inline constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
inline constexpr UINT DMLERR_NO_ERROR = 0;
inline constexpr UINT DMLERR_DLL_USAGE = 0x4004;
inline constexpr int CP_WINANSI = 1004;
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT XTYP_EXECUTE = 0x4050;
inline constexpr DWORD DDE_FACK = 0x8000;

class IDdeLibrary {
 public:
  virtual ~IDdeLibrary() = default;
  // DMLERR_NO_ERROR and the instance in *pidInst, or an error code.
  virtual UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd) = 0;
  virtual HSZ DdeCreateStringHandle(DWORD idInst, const char* psz, int iCodePage) = 0;
  // A conversation with the server of `hszService` on `hszTopic`, or 0 when none answers.
  virtual HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, const void* pCC) = 0;
  // For XTYP_EXECUTE, `pData` holds the command with its terminating zero; non-zero when the
  // server accepted it within dwTimeout milliseconds.
  virtual HDDEDATA DdeClientTransaction(const BYTE* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                                        UINT wType, DWORD dwTimeout, DWORD* pdwResult) = 0;
  virtual BOOL DdeDisconnect(HCONV hConv) = 0;
  virtual BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) = 0;
  virtual BOOL DdeUninitialize(DWORD idInst) = 0;
};
