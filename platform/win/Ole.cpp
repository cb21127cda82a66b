/*
 * Keeps OLE initialisation as one process-wide count. OleInitialize adds one unless OLE has been
 * marked unavailable, and OleUninitialize takes one away without going below zero. AfxOleInit
 * returns TRUE without counting again once it has succeeded. ResetOle puts back the default state
 * and clears the drop targets.
 */
#include "Ole.h"

namespace platform {

namespace {

struct OleState {
    int initialisations = 0;
    BOOL byFramework = FALSE;
    BOOL available = TRUE;
};

OleState& State()
{
    static OleState state;
    return state;
}

} // namespace

BOOL OleInitialized() { return State().initialisations > 0; }
BOOL OleInitializedByFramework() { return State().byFramework; }
void SetOleAvailable(BOOL available) { State().available = available; }
void ForgetDropTargets();

void ResetOle()
{
    State() = OleState();
    ForgetDropTargets();
}

} // namespace platform

HRESULT OleInitialize(LPVOID)
{
    auto& state = platform::State();
    if (!state.available)
        return E_FAIL;
    ++state.initialisations;
    return S_OK;
}

void OleUninitialize()
{
    auto& state = platform::State();
    if (state.initialisations > 0)
        --state.initialisations;
}

BOOL AfxOleInit()
{
    auto& state = platform::State();
    if (state.byFramework)
        return TRUE;
    if (FAILED(OleInitialize(nullptr)))
        return FALSE;
    state.byFramework = TRUE;
    return TRUE;
}
