// CFrame: the MDI child frame of a projection window. It starts at the size the last projection
// window had and writes its client size down whenever it changes.
#pragma once

#include "platform/framework/MDIChildWnd.h"

class CFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFrame)
public:
    CFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
};
