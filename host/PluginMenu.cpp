/*
 * Turns each loaded plug-in's registration pairs into PluginMenuItem records, narrows them to one
 * view on request, and hands a picked item to its plug-in's OnUserCommand with the current game's
 * map plus Command and SID.
 */
#include "PluginMenu.h"

#include "Host.h"

namespace refhost {

std::vector<PluginMenuItem> PluginMenuItems(Host& host)
{
    std::vector<PluginMenuItem> items;
    for (auto& plugin : host.Plugins()) {
        plugin->Registration().ForEach([&](const CString& key, const CString& value) {
            if (key == "MenuItem") {
                items.push_back({plugin.get(), "main", "", value.str()});
            } else if (key.Left(9) == "MenuItem:") {
                const CString view = key.Mid(9);
                CString item;
                // For key "MenuItem:51467" with value "Allyledger", items are read from "1:51467",
                // "2:51467", ... until the first number that is not registered, so a gap in the
                // numbering hides every later item.
                for (int n = 1; plugin->Registration().Lookup(CString(std::to_string(n).c_str()) + ":" + view, item); ++n)
                    items.push_back({plugin.get(), view.str(), value.str(), item.str()});
            }
        });
    }
    return items;
}

std::vector<PluginMenuItem> PluginMenuItems(Host& host, const std::string& view)
{
    std::vector<PluginMenuItem> items;
    for (auto& item : PluginMenuItems(host))
        if (item.view == view)
            items.push_back(std::move(item));
    return items;
}

bool PickPluginMenuItem(Host& host, const PluginMenuItem& item)
{
    if (!item.plugin || !item.plugin->Entry().OnUserCommand)
        return false;
    CMapStringToString map = host.GetWorld().CurrentGameMap();
    map["Command"] = item.text.c_str();
    map["SID"] = item.view == "main" ? "0" : item.view.c_str();
    host.Call(*item.plugin, &EntryPoints::OnUserCommand, map);
    return true;
}

} // namespace refhost
