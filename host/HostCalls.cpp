// The host's calls into the plug-ins and the plug-ins' requests, with the trace that shows both
// in the order they happen: a call, the requests the plug-in sends while it runs (each with the
// host's answer), and what the plug-in wrote back when it returned.
#include <ostream>

#include "Host.h"

namespace refhost {

namespace {

// A value as the trace shows it: quoted when it holds blanks, so that entries stay apart.
std::string shownValue(const CString& value)
{
    const std::string text = Shown(value);
    return text.find_first_of(" \t") == std::string::npos ? text : '"' + text + '"';
}

std::string shownEntry(const CString& key, const CString& value) { return Shown(key) + '=' + shownValue(value); }

// The entries of a map, but for the one named by `skip`.
std::string entries(const CMapStringToString& map, const char* skip = nullptr)
{
    std::string text;
    map.ForEach([&](const CString& key, const CString& value) {
        if (!skip || key != skip)
            text += ' ' + shownEntry(key, value);
    });
    return text;
}

// What changed from one map to the other: entries added or given another value, and (marked
// with a minus) entries taken out.
std::string changes(const CMapStringToString& before, const CMapStringToString& after)
{
    std::string text;
    after.ForEach([&](const CString& key, const CString& value) {
        CString old;
        if (!before.Lookup(key, old) || old != value)
            text += ' ' + shownEntry(key, value);
    });
    before.ForEach([&](const CString& key, const CString&) {
        CString kept;
        if (!after.Lookup(key, kept))
            text += " -" + Shown(key);
    });
    return text;
}

// The cells of a row that hold something.
std::string cells(const CStringArray& row)
{
    std::string text;
    for (int i = 0; i < row.GetSize(); ++i)
        if (!row[i].IsEmpty())
            text += " [" + std::to_string(i) + "]=" + shownValue(row[i]);
    return text;
}

std::string changes(const CStringArray& before, const CStringArray& after)
{
    std::string text;
    for (int i = 0; i < after.GetSize(); ++i)
        if (i >= before.GetSize() || before[i] != after[i])
            text += " [" + std::to_string(i) + "]=" + shownValue(after[i]);
    return text;
}

// One level deeper in the trace while a call runs, back out however it ends (a plug-in may throw).
class Nested {
public:
    explicit Nested(int& depth) : m_depth(++depth) {}
    ~Nested() { --m_depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    int& m_depth;
};

} // namespace

std::ostream& Host::Trace()
{
    return m_out << "trace: " << Indent();
}

bool Host::Call(Plugin& plugin, PlainEntry EntryPoints::*entry)
{
    const PlainEntry& e = plugin.Entry().*entry;
    if (!e)
        return false;
    if (m_trace)
        Trace() << "call " << plugin.Name() << ' ' << e.name << '\n';
    {
        Nested nested(m_depth);
        e.function();
    }
    if (m_trace)
        Trace() << plugin.Name() << ' ' << e.name << " returned\n";
    return true;
}

bool Host::Call(Plugin& plugin, MapEntry EntryPoints::*entry, CMapStringToString& map)
{
    const MapEntry& e = plugin.Entry().*entry;
    if (!e)
        return false;
    if (!m_trace) {
        e.function(map);
        return true;
    }
    Trace() << "call " << plugin.Name() << ' ' << e.name << ':' << entries(map) << '\n';
    const CMapStringToString before = map;
    {
        Nested nested(m_depth);
        e.function(map);
    }
    const std::string written = changes(before, map);
    Trace() << plugin.Name() << ' ' << e.name << " returned" << (written.empty() ? "" : ", writing:" + written) << '\n';
    return true;
}

bool Host::Call(Plugin& plugin, RowEntry EntryPoints::*entry, CMapStringToString& map, CStringArray& row)
{
    const RowEntry& e = plugin.Entry().*entry;
    if (!e)
        return false;
    if (!m_trace) {
        e.function(map, row);
        return true;
    }
    Trace() << "call " << plugin.Name() << ' ' << e.name << ':' << entries(map) << ", row:" << cells(row) << '\n';
    const CMapStringToString before = map;
    CStringArray rowBefore;
    rowBefore.Copy(row);
    {
        Nested nested(m_depth);
        e.function(map, row);
    }
    const std::string written = changes(before, map) + changes(rowBefore, row);
    Trace() << plugin.Name() << ' ' << e.name << " returned" << (written.empty() ? "" : ", writing:" + written) << '\n';
    return true;
}

void Host::Answer(CMapStringToString& request)
{
    if (!m_trace) {
        Dispatch(request);
        return;
    }
    CString function;
    request.Lookup("Function", function);
    Trace() << "request " << Shown(function) << ':' << entries(request, "Function") << '\n';
    const CMapStringToString sent = request;
    {
        Nested nested(m_depth);
        Dispatch(request);
    }
    const std::string answer = changes(sent, request);
    Trace() << "answer:" << (answer.empty() ? " nothing" : answer) << '\n';
}

} // namespace refhost
