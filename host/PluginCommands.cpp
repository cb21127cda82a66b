// Commands that use what the plug-ins registered: their menu items per view, their functions,
// and raw events for trying a plug-in out.
#include <ostream>

#include "Host.h"
#include "PluginMenu.h"
#include "Session.h"

namespace refhost {

namespace {

using Result = std::optional<std::string>;

// "key=value" words into a map; a word without "=" is a key with an empty value.
CMapStringToString mapOf(const std::vector<std::string>& words, std::size_t from)
{
    // Splits each word at its first "=": from words {"send","p","Turn=5","Flag","a=b=c"} with from
    // 2 the map holds Turn="5", Flag="" and a="b=c". A repeated key keeps its last value, since
    // each assignment overwrites.
    CMapStringToString map;
    for (std::size_t i = from; i < words.size(); ++i) {
        const auto equals = words[i].find('=');
        map[words[i].substr(0, equals).c_str()] = equals == std::string::npos ? "" : words[i].substr(equals + 1).c_str();
    }
    return map;
}

void printMap(Host& host, const char* title, const CMapStringToString& map)
{
    host.Out() << title << ':';
    // Writes every pair as " key=value" on one line after the title, each value passed through
    // Shown, in the order ForEach visits them.
    map.ForEach([&](const CString& k, const CString& v) { host.Out() << ' ' << k << '=' << Shown(v); });
    host.Out() << '\n';
}

Result sendEvent(Host& host, const CommandLine& c)
{
    if (c.words.size() < 2)
        return "usage: send PLUGIN ENTRY [KEY=VALUE ...]";
    Plugin* plugin = host.FindPlugin(c.words[0]);
    if (!plugin)
        return "no plug-in named '" + c.words[0] + "'";
    const std::string& name = c.words[1];
    CMapStringToString map = mapOf(c.words, 2);
    // Pointers to members let one loop compare the typed name with each slot's name field and hand
    // the member itself to Host::Call. A name found in neither list, such as OnLoad, OnClose or
    // OnTableFilter, ends as "no such entry point".
    MapEntry EntryPoints::*const mapEntries[] = {
        &EntryPoints::OnInitialize,   &EntryPoints::OnDataChanged, &EntryPoints::OnGamesListModified,
        &EntryPoints::OnTurnChanged,  &EntryPoints::OnReportLoaded, &EntryPoints::OnUserCommand,
        &EntryPoints::OnPlanetChanged, &EntryPoints::OnAbout,      &EntryPoints::OnActivate,
        &EntryPoints::CreateConfig,   &EntryPoints::OnOK,
    };
    RowEntry EntryPoints::*const rowEntries[] = {&EntryPoints::OnCallFunction, &EntryPoints::OnTableProcessor};
    bool known = false, called = false;
    for (auto entry : mapEntries)
        if (name == (plugin->Entry().*entry).name) {
            known = true;
            // The message below treats a false result as the plug-in not exporting this entry
            // point.
            called = host.Call(*plugin, entry, map);
        }
    for (auto entry : rowEntries)
        if (name == (plugin->Entry().*entry).name) {
            known = true;
            CStringArray row;
            // The row array starts empty; only the map is printed afterwards.
            called = host.Call(*plugin, entry, map, row);
        }
    if (!known)
        return "no such entry point '" + name + "'";
    if (!called)
        return plugin->Name() + " has no entry point " + name;
    // Printed after the call, so whatever the plug-in wrote into the map shows.
    printMap(host, "answer", map);
    return std::nullopt;
}

} // namespace

void AddPluginCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("menu", {"menu", "lists the plug-ins' menu items, per view",
                         [&host](const CommandLine&) -> Result {
                             // An item's submenu is printed before " > " only when it has one.
                             for (const auto& item : PluginMenuItems(host))
                                 host.Out() << "menu " << item.view << ": " << item.plugin->Name() << ' '
                                            << (item.submenu.empty() ? "" : Shown(item.submenu.c_str()) + " > ")
                                            << Shown(item.text.c_str()) << '\n';
                             return std::nullopt;
                         }});
    session.Add("command", {"command [VIEW] ITEM", "picks a plug-in's menu item in a view (51467, 1, 51691) or the main menu",
                            [&host](const CommandLine& c) -> Result {
                                // One word is an ITEM of the main menu; two are VIEW and ITEM, as
                                // in `command 51467 "Sort races"`.
                                if (c.words.empty() || c.words.size() > 2)
                                    return "usage: command [VIEW] ITEM (quote an item with blanks)";
                                const std::string view = c.words.size() == 2 ? c.words[0] : "main";
                                const std::string& text = c.words.back();
                                // Items are tried in the order PluginMenuItems gives; a pick that
                                // fails goes on to later items with the same text, and the first
                                // pick that succeeds ends the command.
                                for (const auto& item : PluginMenuItems(host, view))
                                    if (item.text == text && PickPluginMenuItem(host, item))
                                        return std::nullopt;
                                return "no plug-in offers '" + text + "' in " + (view == "main" ? "the main menu" : "view " + view);
                            }});
    session.Add("call", {"call FUNCTION [PARAMETER ...]", "calls a function a plug-in offers and prints its Return",
                         [&host](const CommandLine& c) -> Result {
                             if (c.words.empty())
                                 return "usage: call FUNCTION [PARAMETER ...]";
                             // A plug-in offers a function when its registration written at
                             // initialisation holds the key "Function:NAME".
                             const CString key = CString("Function:") + c.words[0].c_str();
                             // Only the first plug-in that both registered the function and
                             // exports OnCallFunction is called; the rest are never asked.
                             for (auto& plugin : host.Plugins()) {
                                 CString arity;
                                 if (!plugin->Registration().Lookup(key, arity) || !plugin->Entry().OnCallFunction)
                                     continue;
                                 // The map starts from the current game's map; for example `call
                                 // Dist 3 7` adds FuncName=Dist, Parameters.Count=2, Parameter.1=3
                                 // and Parameter.2=7, numbered from 1.
                                 CMapStringToString map = host.GetWorld().CurrentGameMap();
                                 map["FuncName"] = c.words[0].c_str();
                                 map["Parameters.Count"] = std::to_string(c.words.size() - 1).c_str();
                                 for (std::size_t i = 1; i < c.words.size(); ++i)
                                     map[("Parameter." + std::to_string(i)).c_str()] = c.words[i].c_str();
                                 CStringArray unused;
                                 host.Call(*plugin, &EntryPoints::OnCallFunction, map, unused);
                                 CString result;
                                 // The plug-in answers by setting "Return" in the same map it was
                                 // given.
                                 if (map.Lookup("Return", result))
                                     host.Out() << c.words[0] << " returns " << result << '\n';
                                 else
                                     host.Out() << c.words[0] << " set no Return\n";
                                 // The command ends after that first plug-in, whether or not it
                                 // set a Return.
                                 return std::nullopt;
                             }
                             return "no plug-in offers the function '" + c.words[0] + "'";
                         }});
    session.Add("send", {"send PLUGIN ENTRY [KEY=VALUE ...]", "calls an entry point of a plug-in with the given map and prints the map after",
                         [&host](const CommandLine& c) { return sendEvent(host, c); }});
}

} // namespace refhost
