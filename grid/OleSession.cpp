/*
 * Thin wrappers over the platform OLE state, OleInitialize and OleUninitialize, plus the failure
 * message box.
 */
#include "OleSession.h"

#include "platform/framework/MessageBox.h"
#include "platform/win/Ole.h"

namespace grid {

bool OleReady() { return platform::OleInitialized(); }
bool OleReadyByFramework() { return platform::OleInitializedByFramework(); }
bool OleStart() { return SUCCEEDED(OleInitialize(nullptr)); }
void OleStop() { OleUninitialize(); }
void ReportOleFailure() { AfxMessageBox(kOleFailedText, MB_OK); }

} // namespace grid
