/*
 * Loads one plug-in shared library and fills its table of entry points. Open records the path and
 * the user-facing name, has SharedObjectProblem vet the file before dlopen sees it, then resolves
 * every entry point, trying its decorated symbol first and its bare name second. Only a missing
 * OnInitialize refuses the library. The destructor closes whatever handle Open stored, so a Plugin
 * owns its loaded library for its whole life, which is why copying is deleted.
 */
#include "Plugin.h"

#include <dlfcn.h>

#include <filesystem>

#include "PluginFiles.h"

namespace refhost {

namespace {

// Tries the decorated symbol, then slot.name, the bare name EntryPoints gives each slot; when
// neither is exported the function stays null, and EntryPoint's bool test then reports it absent.
template <class F>
void resolve(void* handle, EntryPoint<F>& slot, const char* decorated)
{
    void* address = dlsym(handle, decorated);
    if (!address)
        address = dlsym(handle, slot.name);
    slot.function = reinterpret_cast<F>(address);
}

} // namespace

Plugin::~Plugin()
{
    // Only a handle that a successful dlopen stored is closed; a Plugin whose Open stopped before
    // loading holds none.
    if (m_handle)
        dlclose(m_handle);
}

std::string Plugin::Open(const std::string& path)
{
    m_path = path;
    m_name = std::filesystem::path(path).stem().string();
    // For example "/plugins/libmaps.so" has stem "libmaps" and becomes "maps"; a stem not starting
    // with "lib" is kept whole.
    if (m_name.rfind("lib", 0) == 0)
        m_name.erase(0, 3);
    // The loader maps a file by what its headers say, and a file cut short faults inside it.
    if (auto problem = SharedObjectProblem(path))
        return *problem;
    // RTLD_NOW binds every undefined symbol at load, so a missing dependency fails here instead of
    // at a later entry call; RTLD_LOCAL keeps this library's symbols out of other libraries'
    // lookups.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        // dlerror may return null, so a fixed text is returned then.
        return reason ? reason : "cannot be loaded";
    }
    auto& e = m_entry;
    resolve(m_handle, e.OnLoad, "_Z6OnLoadv");
    resolve(m_handle, e.OnInitialize, "_Z12OnInitializeR18CMapStringToString");
    resolve(m_handle, e.OnClose, "_Z7OnClosev");
    resolve(m_handle, e.OnDataChanged, "_Z13OnDataChangedR18CMapStringToString");
    resolve(m_handle, e.OnGamesListModified, "_Z19OnGamesListModifiedR18CMapStringToString");
    resolve(m_handle, e.OnTurnChanged, "_Z13OnTurnChangedR18CMapStringToString");
    resolve(m_handle, e.OnReportLoaded, "_Z14OnReportLoadedR18CMapStringToString");
    resolve(m_handle, e.OnUserCommand, "_Z13OnUserCommandR18CMapStringToString");
    resolve(m_handle, e.OnPlanetChanged, "_Z15OnPlanetChangedR18CMapStringToString");
    resolve(m_handle, e.OnAbout, "_Z7OnAboutR18CMapStringToString");
    resolve(m_handle, e.OnTableProcessor, "_Z16OnTableProcessorR18CMapStringToStringR12CStringArray");
    resolve(m_handle, e.OnTableFilter, "_Z13OnTableFilterR18CMapStringToStringR12CStringArray");
    resolve(m_handle, e.OnCallFunction, "_Z14OnCallFunctionR18CMapStringToStringR12CStringArray");
    resolve(m_handle, e.OnActivate, "_Z10OnActivateR18CMapStringToString");
    resolve(m_handle, e.CreateConfig, "_Z12CreateConfigR18CMapStringToString");
    resolve(m_handle, e.OnOK, "_Z4OnOKR18CMapStringToString");
    // The handle stays open even when this check fails; the destructor closes it.
    if (!e.OnInitialize)
        return "it has no OnInitialize entry point";
    // An empty text means the library was loaded and is usable.
    return {};
}

} // namespace refhost
