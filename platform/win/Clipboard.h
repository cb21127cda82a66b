// The clipboard: data blocks by format, owned by the clipboard once set, and the open/close
// protocol around changing or reading them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace platform {

class PLATFORM_API Clipboard {
public:
    static Clipboard& Instance();
    void Reset();

    BOOL Open(HWND hwnd);
    BOOL Close();
    BOOL Empty();
    HANDLE Set(UINT format, HANDLE memory);
    // With a display, reading follows the clipboard that programs share: when another program
    // holds it, its text is brought in first.
    HANDLE Get(UINT format);
    BOOL Has(UINT format);
    int Count() const { return int(m_data.size()); }
    HWND Owner() const { return m_owner; }
    UINT RegisterFormat(const char* name);
    void WindowDestroyed(HWND hwnd);

    // Whole operations for tests and the host: replace the contents with CF_TEXT, or read it.
    BOOL SetText(const std::string& text);
    std::optional<std::string> Text();
    // The display's way in: the contents become another program's text as CF_TEXT (nothing
    // without text), without the display being told of a change it made itself.
    void ReplaceFromOutside(const std::optional<std::string>& text);

private:
    void FreeAll();
    HANDLE Find(UINT format) const;

    BOOL m_open = FALSE;
    HWND m_openedBy = nullptr;
    HWND m_owner = nullptr;
    BOOL m_changed = FALSE; // since the clipboard was opened
    std::vector<std::pair<UINT, HGLOBAL>> m_data;
    std::map<std::string, UINT> m_formats;
};

} // namespace platform
