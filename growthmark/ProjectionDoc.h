// CDoc: the document of a projection window. It carries the window's title and knows the frame
// that shows it; nothing is loaded or saved.
#pragma once

#include "platform/framework/Document.h"

class CFrame;

class CDoc : public CDocument {
    DECLARE_DYNCREATE(CDoc)
public:
    CDoc() = default;

    // The frame that shows the document, set when the projection command opens it.
    CFrame* Frame = nullptr;
};
