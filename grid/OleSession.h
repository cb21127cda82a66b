// OLE as the grid sees it: the application may have initialised it already; otherwise each grid
// initialises it for itself and shuts it down when it goes, so it stays up while any grid needs it.
#pragma once

namespace grid {

// TRUE while anybody holds an initialisation.
bool OleReady();
// TRUE when the application framework initialised it.
bool OleReadyByFramework();
// Initialises OLE; false when that fails.
bool OleStart();
void OleStop();
// Tells the user that OLE could not be initialised.
void ReportOleFailure();

inline constexpr char kOleFailedText[] =
    "OLE initialization failed. Make sure that the OLE libraries are the correct version";

} // namespace grid
