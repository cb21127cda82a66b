// CDialog: making the window from its template, the modal loop, data exchange, and the
// messages of the dialog manager.
#include "Dialog.h"

#include "../win/EventLog.h"
#include "../win/Pump.h"
#include "../win/WindowManager.h"
#include "ControlState.h"
#include "DialogBuilder.h"
#include "DialogNavigation.h"
#include "ResourceTable.h"
#include "WinApp.h"

// Registers CDialog's runtime class with CWnd as its base, so kind checks made on a window pointer
// recognise a dialog.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// Turns a dialog result into text for the log by indexing the table with the result itself, which
// holds for the standard results 0 through IDNO; any other value, such as -1 from a failed DoModal
// or a program's own code, is written as its number, so ResultName(2) gives "IDCANCEL" and
// ResultName(-1) gives "-1".
std::string ResultName(int result)
{
    static const char* names[] = {"0", "IDOK", "IDCANCEL", "IDABORT", "IDRETRY", "IDIGNORE", "IDYES", "IDNO"};
    return result >= 0 && result <= IDNO ? names[result] : std::to_string(result);
}

} // namespace

CDialog::CDialog() = default;

// A dialog made from a resource: its template is looked up by id whenever it is needed, and the
// same id serves as the help id.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_nIDHelp(templateId), m_templateId(templateId) {}

// A dialog that carries its own copy of a template, which FindTemplate and Name then use instead
// of any lookup by id.
CDialog::CDialog(const platform::DialogTemplate& dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent), m_ownTemplate(dialogTemplate)
{
}

CDialog::~CDialog()
{
    // The controls go before the font they are drawn with.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

const platform::DialogTemplate* CDialog::FindTemplate() const
{
    // The dialog's own template wins; otherwise the resource is looked up by id, and a missing one
    // is logged and answered with null, which makes Create and DoModal fail.
    if (m_ownTemplate)
        return &*m_ownTemplate;
    const platform::DialogTemplate* found = platform::FindDialogTemplate(m_templateId);
    if (!found)
        platform::EventLog::Instance().Add("dialog " + std::to_string(m_templateId) + ": no such template");
    return found;
}

std::string CDialog::Name() const
{
    // The same lookup as FindTemplate but silent, since the result only names the dialog in log
    // lines: "dialog 'Find'" when the template has a caption, else "dialog 105".
    const platform::DialogTemplate* found = m_ownTemplate ? &*m_ownTemplate : platform::FindDialogTemplate(m_templateId);
    if (found && !found->caption.empty())
        return "dialog '" + found->caption + "'";
    return "dialog " + std::to_string(m_templateId);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = m_nIDHelp = templateId;
    // Any template copied in by an earlier CreateIndirect is dropped, so that FindTemplate looks
    // up the new id.
    m_ownTemplate.reset();
    m_pParentWnd = parent;
    const platform::DialogTemplate* found = FindTemplate();
    return found && CreateFromTemplate(*found, parent ? parent->m_hWnd : nullptr);
}

BOOL CDialog::CreateIndirect(const platform::DialogTemplate& dialogTemplate, CWnd* parent)
{
    m_ownTemplate = dialogTemplate;
    m_pParentWnd = parent;
    // The stored copy, not the caller's object, is what the window is built from.
    return CreateFromTemplate(*m_ownTemplate, parent ? parent->m_hWnd : nullptr);
}

// The window's rectangle: its client area as the template sizes it, at the template's place in
// the parent, or on the screen for a popup (centred with DS_CENTER).
CRect CDialog::PlaceWindow(const platform::DialogTemplate& dialogTemplate, HWND parent) const
{
    using platform::DialogUnitsToPixelsX, platform::DialogUnitsToPixelsY;
    const CSize size(DialogUnitsToPixelsX(dialogTemplate.cx, m_base), DialogUnitsToPixelsY(dialogTemplate.cy, m_base));
    CPoint at(DialogUnitsToPixelsX(dialogTemplate.x, m_base), DialogUnitsToPixelsY(dialogTemplate.y, m_base));
    // A popup's template position is relative to the parent's client area and is turned into
    // screen coordinates; a child keeps coordinates in its parent's client area.
    if (!(dialogTemplate.style & WS_CHILD) && parent)
        ::ClientToScreen(parent, &at);
    return CRect(at, size);
}

BOOL CDialog::CreateFromTemplate(const platform::DialogTemplate& dialogTemplate, HWND parent)
{
    platform::RegisterControlClasses();
    // The font is made only once, from the template's size in tenths of a point as CreatePointFont
    // takes it; a font already held from an earlier creation is kept, and the base units are
    // measured from whichever font is held.
    if (!m_font.GetSafeHandle())
        m_font.CreatePointFont(dialogTemplate.pointSize * 10, dialogTemplate.fontName.c_str());
    m_base = platform::BaseUnitsOf(m_font);
    DWORD style = dialogTemplate.style, exStyle = dialogTemplate.exStyle;
    // A modal dialog is always a popup, whatever the template asks for.
    if (m_modal)
        style = (style & ~DWORD(WS_CHILD)) | WS_POPUP;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & WS_CHILD)
        exStyle |= WS_EX_CONTROLPARENT;
    const CRect place = PlaceWindow(dialogTemplate, parent);
    // Reset before WM_INITDIALOG, so that an EndDialog called from OnInitDialog is seen afterwards
    // by Initialize and DoModal.
    m_ended = FALSE;
    // The window is made hidden under the standard dialog class name; Initialize shows it once its
    // controls exist and WM_INITDIALOG has run.
    if (!CreateEx(exStyle, "#32770", dialogTemplate.caption.c_str(), style & ~DWORD(WS_VISIBLE), place.left, place.top,
                  place.Width(), place.Height(), parent, nullptr))
        return FALSE;
    // The frame and caption come on top of the client area the template asks for.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Example: a template asking for 300×200 gives a 300×200 window whose client is, say, 284×161,
    // so the frame adds 16×39 and the window becomes 316×239.
    CSize size(place.Width() + window.Width() - client.Width(), place.Height() + window.Height() - client.Height());
    CPoint at = place.TopLeft();
    // Only a popup is centred, using the full window size including its frame.
    if ((style & DS_CENTER) && !(style & WS_CHILD))
        at = platform::CentredOverOwner(parent, size);
    SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
    // If any control cannot be made, the half-built window is destroyed.
    if (!platform::BuildDialogControls(m_hWnd, dialogTemplate, m_font, m_base)) {
        DestroyWindow();
        return FALSE;
    }
    Initialize(dialogTemplate);
    // OnInitDialog may have destroyed the window, so the result is whether it still exists.
    return ::IsWindow(m_hWnd);
}

// WM_INITDIALOG, then the dialog shows, and the first tab stop takes the focus unless
// OnInitDialog answered FALSE.
void CDialog::Initialize(const platform::DialogTemplate& dialogTemplate)
{
    // The first tab stop goes to WM_INITDIALOG as its wParam.
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    const BOOL setFocus = BOOL(SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0));
    // A handler that ended or destroyed the dialog stops here, so the dialog is never shown.
    if (!::IsWindow(m_hWnd) || m_ended)
        return;
    // Modal dialogs always show; modeless ones show only if the template had WS_VISIBLE, which
    // CreateFromTemplate stripped from the creation style, and a child shows without taking the
    // activation.
    if (m_modal)
        ShowWindow(SW_SHOW);
    else if (dialogTemplate.style & WS_VISIBLE)
        ShowWindow((GetStyle() & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    // The first tab stop is asked for again rather than reused, so that it reflects whatever
    // OnInitDialog did to the controls.
    if (setFocus && IsWindowVisible())
        platform::FocusDialogControl(::GetNextDlgTabItem(m_hWnd, nullptr, FALSE));
}

HWND CDialog::OwnerForModal() const
{
    // The owner is the parent passed in, else the active window, else the main window; whichever
    // is found is replaced by the top-level window that holds it.
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (!parent)
        if (CWnd* main = AfxGetMainWnd())
            parent = main->m_hWnd;
    return parent ? platform::TopLevelWindowOf(parent) : nullptr;
}

INT_PTR CDialog::DoModal()
{
    const platform::DialogTemplate* found = FindTemplate();
    if (!found)
        return -1;
    HWND owner = OwnerForModal();
    // Only an owner that was enabled is disabled here, and only such an owner is enabled again
    // afterwards, so an owner that was already disabled stays that way.
    const BOOL disabled = owner && ::IsWindowEnabled(owner);
    if (disabled)
        ::EnableWindow(owner, FALSE);
    // Set before creation, so that CreateFromTemplate makes a popup and Initialize shows it.
    m_modal = TRUE;
    m_result = -1;
    const std::string name = Name();
    if (!CreateFromTemplate(*found, owner)) {
        if (disabled)
            ::EnableWindow(owner, TRUE);
        m_modal = FALSE;
        platform::EventLog::Instance().Add(name + ": could not be made");
        return -1;
    }
    // The loop runs until EndDialog sets m_ended or the window is destroyed some other way; an
    // EndDialog from OnInitDialog skips the loop entirely.
    if (!m_ended)
        platform::RunModalLoop([this] { return m_ended || !::IsWindow(m_hWnd); }, name);
    // A dialog whose window went without EndDialog counts as cancelled.
    if (!m_ended)
        m_result = IDCANCEL;
    if (disabled && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    // The owner takes the activation back before the dialog goes, so its focus returns.
    if (owner && ::IsWindowVisible(owner))
        ::SetActiveWindow(owner);
    // The window is destroyed here rather than in EndDialog, which only records the result.
    DestroyWindow();
    m_modal = FALSE;
    platform::EventLog::Instance().Add(name + ": ended with " + ResultName(m_result));
    return m_result;
}

void CDialog::EndDialog(int result)
{
    // For a modal dialog this only records the result, and DoModal tears the window down once its
    // loop sees m_ended; a modeless dialog is merely hidden and stays alive.
    m_result = result;
    m_ended = TRUE;
    if (!m_modal && m_hWnd)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        // A CUserException thrown from the exchange becomes FALSE; any other exception passes on
        // to the caller.
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

// The base dialog exchanges nothing.
void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members; answering TRUE lets Initialize give the focus to the
    // first tab stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails, the dialog stays open and no result is set.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// A later binding for the same id and code replaces the earlier one.
void CDialog::BindCommand(UINT id, UINT code, std::function<void()> handler) { m_commands[{id, code}] = std::move(handler); }

void CDialog::BindNotify(UINT id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler)
{
    m_notifications[{id, code}] = std::move(handler);
}

BOOL CDialog::OnCommandNotify(UINT id, UINT code)
{
    // Bound handlers come first, so a binding for IDOK with BN_CLICKED takes the place of OnOK;
    // unbound clicks on OK and Cancel fall back to OnOK and OnCancel, and everything else answers
    // FALSE.
    if (auto it = m_commands.find({id, code}); it != m_commands.end()) {
        // The handler may bind others, so it runs from a copy.
        const std::function<void()> handler = it->second;
        handler();
        return TRUE;
    }
    if (code != BN_CLICKED || (id != IDOK && id != IDCANCEL))
        return FALSE;
    if (id == IDOK)
        OnOK();
    else
        OnCancel();
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands nothing here handled go on to CWnd's routing.
    return OnCommandNotify(LOWORD(wParam), HIWORD(wParam)) || CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header)
        if (auto it = m_notifications.find({UINT(header->idFrom), header->code}); it != m_notifications.end()) {
            // Copied for the same reason as in OnCommandNotify.
            const auto handler = it->second;
            handler(reinterpret_cast<NMHDR*>(lParam), result);
            return TRUE;
        }
    return CWnd::OnNotify(wParam, lParam, result);
}
