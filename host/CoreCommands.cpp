// Commands that look at the loaded plug-ins and the settings store.
#include <ostream>

#include "Host.h"
#include "Session.h"

namespace refhost {

namespace {

// Prints a plug-in's name, then its about entries, then its registration entries. The about
// entries come from calling OnAbout with an empty map that the plug-in fills in. Values pass
// through Shown before printing.
void printPlugin(Host& host, Plugin& plugin)
{
    std::ostream& out = host.Out();
    out << "plug-in " << plugin.Name() << '\n';
    CMapStringToString about;
    host.Call(plugin, &EntryPoints::OnAbout, about);
    about.ForEach([&](const CString& key, const CString& value) { out << "  about " << key << ": " << Shown(value) << '\n'; });
    plugin.Registration().ForEach(
        [&](const CString& key, const CString& value) { out << "  registers " << key << " = " << Shown(value) << '\n'; });
}

} // namespace

void AddCoreCommands(Session& session)
{
    Host& host = session.GetHost();
    session.Add("plugins", {"plugins", "lists the loaded plug-ins with their about entries and registration entries",
                            [&host](const CommandLine&) {
                                // With no plug-ins loaded, this names every folder searched,
                                // joined by ", " (two folders print as "a, b"). The loop below
                                // then prints nothing.
                                if (host.Plugins().empty()) {
                                    std::string folders;
                                    for (const std::string& folder : host.PluginFolders())
                                        folders += (folders.empty() ? "" : ", ") + folder;
                                    host.Out() << "no plug-ins loaded; refhost looked in " << folders << '\n';
                                }
                                for (auto& plugin : host.Plugins())
                                    printPlugin(host, *plugin);
                                return std::optional<std::string>();
                            }});
    session.Add("read-setting", {"read-setting NAME", "prints a setting of the settings store",
                                 [&host](const CommandLine& command) -> std::optional<std::string> {
                                     // Exactly one word is required, so a setting whose name
                                     // contains a space cannot be read this way.
                                     if (command.words.size() != 1)
                                         return "usage: read-setting NAME";
                                     const auto value = host.Settings().Get(command.words[0]);
                                     if (value)
                                         host.Out() << command.words[0] << " = " << *value << '\n';
                                     else
                                         host.Out() << command.words[0] << " is not set\n";
                                     return std::nullopt;
                                 }});
    session.Add("write-setting", {"write-setting NAME VALUE", "stores a setting (VALUE is the rest of the line)",
                                  [&host](const CommandLine& command) -> std::optional<std::string> {
                                      if (command.words.empty())
                                          return "usage: write-setting NAME VALUE";
                                      // The value is the raw text after the first word, so its
                                      // spaces are kept; "write-setting Name" alone stores an
                                      // empty value. The store is saved to disk after every single
                                      // write.
                                      host.Settings().Set(command.words[0], command.TextAfterWords(1));
                                      host.SaveSettings();
                                      return std::nullopt;
                                  }});
    session.Add("trace", {"trace on|off", "prints every entry point the host calls and every request a plug-in sends, with its answer",
                          [&host](const CommandLine& command) -> std::optional<std::string> {
                              // Only the lowercase words "on" and "off" are accepted.
                              if (command.words.size() != 1 || (command.words[0] != "on" && command.words[0] != "off"))
                                  return "usage: trace on|off";
                              host.SetTrace(command.words[0] == "on");
                              return std::nullopt;
                          }});
    session.Add("echo", {"echo TEXT", "prints the text", [&host](const CommandLine& command) {
                             // The rest of the line is printed unchanged; with no text this prints
                             // an empty line.
                             host.Out() << command.rest << '\n';
                             return std::optional<std::string>();
                         }});
}

} // namespace refhost
