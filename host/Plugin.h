// A plug-in library as the host sees it: the loaded file, its entry points, and the entries it
// wrote back at initialisation.
#pragma once

#include <string>

#include "platform/core/Collections.h"

namespace refhost {

// One entry point: its name, for messages and the trace, and the function, null when the
// library does not export it.
template <class Function>
struct EntryPoint {
    const char* name;
    Function function = nullptr;
    explicit operator bool() const { return function != nullptr; }
};

using PlainEntry = EntryPoint<void (*)()>;
using MapEntry = EntryPoint<void (*)(CMapStringToString&)>;
using RowEntry = EntryPoint<void (*)(CMapStringToString&, CStringArray&)>;
using FilterEntry = EntryPoint<int (*)(CMapStringToString&, CStringArray&)>;

struct EntryPoints {
    PlainEntry OnLoad{"OnLoad"};
    MapEntry OnInitialize{"OnInitialize"};
    PlainEntry OnClose{"OnClose"};
    MapEntry OnDataChanged{"OnDataChanged"};
    MapEntry OnGamesListModified{"OnGamesListModified"};
    MapEntry OnTurnChanged{"OnTurnChanged"};
    MapEntry OnReportLoaded{"OnReportLoaded"};
    MapEntry OnUserCommand{"OnUserCommand"};
    MapEntry OnPlanetChanged{"OnPlanetChanged"};
    MapEntry OnAbout{"OnAbout"};
    RowEntry OnTableProcessor{"OnTableProcessor"};
    FilterEntry OnTableFilter{"OnTableFilter"};
    RowEntry OnCallFunction{"OnCallFunction"};
    MapEntry OnActivate{"OnActivate"};
    MapEntry CreateConfig{"CreateConfig"};
    MapEntry OnOK{"OnOK"};
};

class Plugin {
public:
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    ~Plugin();

    // Loads the library and resolves its entry points, each by its decorated name first and by
    // its bare name second. Returns an error text when the file is not a plug-in; a file that
    // is not a whole shared object is refused before the loader sees it.
    std::string Open(const std::string& path);

    const std::string& Path() const { return m_path; }
    // The file name without "lib" and ".so": the name the user knows the plug-in by.
    const std::string& Name() const { return m_name; }
    // Entry points are called through Host::Call, which traces them.
    const EntryPoints& Entry() const { return m_entry; }
    CMapStringToString& Registration() { return m_registration; }
    const CMapStringToString& Registration() const { return m_registration; }

private:
    std::string m_path;
    std::string m_name;
    void* m_handle = nullptr;
    EntryPoints m_entry;
    CMapStringToString m_registration;
};

} // namespace refhost
