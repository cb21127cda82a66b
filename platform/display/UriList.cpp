/*
 * Reads a text/uri-list from a drop. Each line that is neither blank nor a comment becomes a local
 * path when it is a file URI naming this machine, and otherwise stays as the URI text.
 * LocalPathOfUri checks the scheme and host, cuts off any query or fragment and percent-decodes
 * the rest; DroppedItems splits and trims the lines and calls it on each one.
 */
#include "UriList.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Lowering the case lets "%2f" and "%2F" decode alike.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must exist and be hex, so a "%" near the end or "%zz" rejects the whole URI.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += char(high * 16 + low);
        i += 2;
    }
    // A decoded NUL would cut the path short, so "%00" rejects the URI.
    if (decoded.find('\0') != std::string::npos)
        return std::nullopt;
    return decoded;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

std::optional<std::string> LocalPathOfUri(std::string_view uri, std::string_view hostName)
{
    constexpr std::string_view scheme = "file://";
    if (!StartsWithNoCase(uri, scheme))
        return std::nullopt;
    const std::string_view rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    // Comparing equal lengths with StartsWithNoCase makes this a case-insensitive equality test.
    const auto same = [](std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); };
    if (!host.empty() && !same(host, "localhost") && !(!hostName.empty() && same(host, hostName)))
        return std::nullopt;
    // A query or a fragment is no part of a file's name.
    std::string_view path = rest.substr(slash);
    // When neither character appears, find gives npos and the whole path is kept; for example,
    // "/a%20b?x#y" decodes to "/a b".
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    return PercentDecoded(path);
}

std::vector<std::string> DroppedItems(std::string_view uriList, std::string_view hostName)
{
    std::vector<std::string> items;
    for (std::size_t at = 0; at < uriList.size();) {
        std::size_t end = uriList.find('\n', at);
        // The last line may have no line feed.
        if (end == std::string_view::npos)
            end = uriList.size();
        std::string_view line = uriList.substr(at, end - at);
        at = end + 1;
        // Some programs end the list with a NUL.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t' || line.back() == '\0'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto path = LocalPathOfUri(line, hostName);
        // A URI that is not a file URI, that names another host, or whose escapes fail to decode
        // is kept as its own text.
        items.push_back(path ? *path : std::string(line));
    }
    return items;
}

} // namespace platform
