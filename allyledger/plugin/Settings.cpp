#include "Settings.h"

#include <algorithm>
#include <climits>

#include "hostlink/PluginApp.h"
#include "platform/core/Convert.h"
#include "platform/win/WinApi.h"

namespace allyledger {

namespace {

constexpr const char* kWarnRectNames[] = {"Allyledger\\pos\\left", "Allyledger\\pos\\top", "Allyledger\\pos\\right",
                                          "Allyledger\\pos\\bottom"};

// The last choice of each of the settings page's groups.
constexpr int kLastColumnChoice = 3;
constexpr int kLastInfoColumnChoice = 2;

// A rectangle that a window can have: not empty, no larger than the screen, with edges that the
// window's own messages can carry (they hold coordinates in 16 bits).
bool canBeWindowRect(const CRect& rect)
{
    const auto carried = [](LONG edge) { return edge >= SHRT_MIN && edge <= SHRT_MAX; };
    if (!carried(rect.left) || !carried(rect.top) || !carried(rect.right) || !carried(rect.bottom))
        return false;
    return !rect.IsRectEmpty() && rect.Width() <= GetSystemMetrics(SM_CXSCREEN) &&
           rect.Height() <= GetSystemMetrics(SM_CYSCREEN);
}

LONG* warnRectField(CRect& rect, int index)
{
    LONG* fields[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    return fields[index];
}

// Reads a setting; only a non-empty value is taken.
bool readSetting(CPluginApp& app, const char* name, CString& value)
{
    app.ReadRegistry(name, value);
    return !value.IsEmpty();
}

void writeNumber(CPluginApp& app, const char* name, int value)
{
    CString text;
    text.Format("%d", value);
    app.WriteRegistry(name, text);
}

} // namespace

// A stored choice beyond the page's is taken as the nearest one. For "Show all pacts" and "Show
// conditions" that is what the handlers made of it anyway (they ask whether a value lies above
// Never or above Explicit); for the columns it keeps them among the race table's cells.
void Settings::TakeChoices()
{
    ColNum = std::clamp(ColNum, 0, kLastColumnChoice);
    InfNum = std::clamp(InfNum, 0, kLastInfoColumnChoice);
    ShowAll = std::clamp(ShowAll, int(ShowNever), int(ShowAlways));
    ShowInfo = std::clamp(ShowInfo, int(ShowNever), int(ShowAlways));
    StatusColumn = ColNum == 0 ? 8 : ColNum + 16;
    InfoColumn = InfNum + 17;
}

void Settings::SetFlags(const CString& flags)
{
    // Characters past the end of a short text read as the terminator, which is not "0".
    auto flag = [&](int i) { return i < flags.GetLength() && flags[i] == '0' ? 0 : 1; };
    if (flags.IsEmpty())
        return;
    WarnOnReport = flag(0);
    WarnOnGame = flag(1);
    DeleteExpired = flag(2);
    if (flags.GetLength() > 3) {
        DeclarePeaceOnSign = flag(3);
        DeclareWarOnBreak = flag(4);
    }
}

CString Settings::FlagsText() const
{
    CString text;
    text.Format("%d%d%d%d%d", WarnOnReport, WarnOnGame, DeleteExpired, DeclarePeaceOnSign, DeclareWarOnBreak);
    return text;
}

void Settings::Read(CPluginApp& app)
{
    CString value;
    if (readSetting(app, "Allyledger\\DefLen", value))
        DefLenText = value, DefLen = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\ExpThr", value))
        ExpThrText = value, ExpThr = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\ColNum", value))
        ColNum = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\InfNum", value))
        InfNum = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\ShowAll", value))
        ShowAll = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\ShowInfo", value))
        ShowInfo = platform::AtoI(value);
    if (readSetting(app, "Allyledger\\flags", value))
        SetFlags(value);
    TakeChoices();
    for (int i = 0; i < 4; ++i)
        if (readSetting(app, kWarnRectNames[i], value))
            *warnRectField(WarnRect, i) = platform::AtoI(value);
    // The window opens at the default place rather than at one no window can have.
    if (!canBeWindowRect(WarnRect))
        WarnRect = kDefaultWarnRect;
}

void Settings::Store(CPluginApp& app)
{
    DefLen = platform::AtoI(DefLenText);
    ExpThr = platform::AtoI(ExpThrText);
    TakeChoices();
    app.WriteRegistry("Allyledger\\DefLen", DefLenText);
    app.WriteRegistry("Allyledger\\ExpThr", ExpThrText);
    writeNumber(app, "Allyledger\\ColNum", ColNum);
    writeNumber(app, "Allyledger\\InfNum", InfNum);
    writeNumber(app, "Allyledger\\ShowInfo", ShowInfo);
    writeNumber(app, "Allyledger\\ShowAll", ShowAll);
    app.WriteRegistry("Allyledger\\flags", FlagsText());
}

void Settings::StoreWindowRect(CPluginApp& app) const
{
    CRect rect = WarnRect;
    for (int i = 0; i < 4; ++i)
        writeNumber(app, kWarnRectNames[i], *warnRectField(rect, i));
}

} // namespace allyledger
