// The print loop of a view, as the print commands run it: preparation (OnPreparePrinting), begin
// (OnBeginPrinting), for each page OnPrepareDC and OnPrint with the current page, the page range
// and the page's drawing rectangle, then end (OnEndPrinting). Pages are drawn on the default
// printer's page surface (its context answers IsPrinting() with TRUE) and copied into the job.
#pragma once

#include "PrintJob.h"

class CView;

namespace platform {

// A view that does not say how many pages it has and never stops printing is stopped here. A view
// that gives its page count prints all of its pages.
inline constexpr UINT kMaxPagesPerJob = 250;

PLATFORM_API PrintJob PrintView(CView& view, PrintMode mode);

} // namespace platform
