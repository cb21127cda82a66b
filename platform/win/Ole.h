// OLE as programs written against the window system see it: initialisation per thread, data
// sources and data objects over global memory blocks, the clipboard they share, drop targets
// registered per window and the modal drag loop. Everything runs on the user-interface thread,
// so "per thread" is per process here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "WinApi.h"

typedef int32_t HRESULT;
typedef DWORD DROPEFFECT;
typedef UINT CLIPFORMAT;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000u

// Each successful call is matched by one OleUninitialize.
PLATFORM_API HRESULT OleInitialize(LPVOID reserved);
PLATFORM_API void OleUninitialize();
// The application framework's own initialisation, once for the program; FALSE when it fails.
PLATFORM_API BOOL AfxOleInit();

namespace platform {

PLATFORM_API BOOL OleInitialized();
// TRUE once AfxOleInit has succeeded: a component then needs no initialisation of its own.
PLATFORM_API BOOL OleInitializedByFramework();
// For tests of what happens without OLE: while unavailable, OleInitialize fails.
PLATFORM_API void SetOleAvailable(BOOL available);
// Back to no initialisation at all, OLE available, no drop targets.
PLATFORM_API void ResetOle();

} // namespace platform
