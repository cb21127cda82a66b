/*
 * Turns what a display reports about a key press into the window system's terms.
 * VirtualKeyOfSymbol maps key symbols to virtual keys, through ranges first and then a fixed
 * table. MeaningOfPress decides whether a press goes on as a key, as typed characters, or not at
 * all. TellKeyText fills a KeyNotice with text or the symbol name. QueueTypedCharacters puts the
 * characters that the code page holds on the input queue as Char events, all held by one ticket.
 */
#include "KeyMeaning.h"

#include "../core/Codepage.h"
#include "../win/EventLog.h"
#include "../win/InputEvent.h"
#include "../win/MessageQueue.h"
#include "../win/Pump.h"
#include "../win/WinApi.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {

// Key symbols by their numbers, which the X protocol fixed and xkbcommon keeps.
namespace sym {
constexpr uint32_t a = 0x61, z = 0x7a, A = 0x41, Z = 0x5a, d0 = 0x30, d9 = 0x39;
constexpr uint32_t KP_0 = 0xffb0, KP_9 = 0xffb9, F1 = 0xffbe, F12 = 0xffc9;
} // namespace sym

} // namespace

// Small and capital letters give the same virtual key; for example, 0x71 ('q') gives 'Q'. A symbol
// in no range and not in the table gives 0.
int VirtualKeyOfSymbol(uint32_t symbol)
{
    if (symbol >= sym::a && symbol <= sym::z)
        return int('A' + (symbol - sym::a));
    if (symbol >= sym::A && symbol <= sym::Z)
        return int('A' + (symbol - sym::A));
    if (symbol >= sym::d0 && symbol <= sym::d9)
        return int('0' + (symbol - sym::d0));
    if (symbol >= sym::KP_0 && symbol <= sym::KP_9)
        return int(VK_NUMPAD0 + (symbol - sym::KP_0));
    if (symbol >= sym::F1 && symbol <= sym::F12)
        return int(VK_F1 + (symbol - sym::F1));
    // The table is built once, on first call, after the range checks have failed.
    static const std::map<uint32_t, int> keys = {
        {0xff0d, VK_RETURN},   {0xff8d, VK_RETURN},   {0xff09, VK_TAB},      {0xfe20, VK_TAB},    // Return, KP_Enter, Tab, ISO_Left_Tab
        {0xff1b, VK_ESCAPE},   {0xff08, VK_BACK},     {0xffff, VK_DELETE},   {0xff9f, VK_DELETE}, // Escape, BackSpace, Delete, KP_Delete
        {0xff63, VK_INSERT},   {0xff50, VK_HOME},     {0xff57, VK_END},      {0xff55, VK_PRIOR},  // Insert, Home, End, Prior
        {0xff56, VK_NEXT},     {0xff51, VK_LEFT},     {0xff52, VK_UP},       {0xff53, VK_RIGHT},  // Next, Left, Up, Right
        {0xff54, VK_DOWN},     {0xff96, VK_LEFT},     {0xff97, VK_UP},       {0xff98, VK_RIGHT},  // Down, KP_Left, KP_Up, KP_Right
        {0xff99, VK_DOWN},     {0xff95, VK_HOME},     {0xff9c, VK_END},      {0xff9a, VK_PRIOR},  // KP_Down, KP_Home, KP_End, KP_Prior
        {0xff9b, VK_NEXT},     {0x0020, VK_SPACE},    {0xffe1, VK_SHIFT},    {0xffe2, VK_SHIFT},  // KP_Next, space, Shift_L, Shift_R
        {0xffe3, VK_CONTROL},  {0xffe4, VK_CONTROL},  {0xffe9, VK_MENU},     {0xffea, VK_MENU},   // Control_L/R, Alt_L/R
        {0xff67, VK_APPS},     {0x002e, VK_OEM_PERIOD}, {0x002c, VK_OEM_COMMA}, {0x002d, VK_OEM_MINUS}, // Menu, period, comma, minus
        {0x003d, VK_OEM_PLUS}, {0x003b, VK_OEM_1},    {0x002f, VK_OEM_2},    {0xffae, VK_DECIMAL}, // equal, semicolon, slash, KP_Decimal
        {0xffab, VK_ADD},      {0xffad, VK_SUBTRACT}, {0xffaa, VK_MULTIPLY}, {0xffaf, VK_DIVIDE}, // KP_Add, KP_Subtract, KP_Multiply, KP_Divide
    };
    const auto found = keys.find(symbol);
    return found == keys.end() ? 0 : found->second;
}

// Key is chosen when there is a virtual key and the press is a command, or is not printable, or
// its single typed character is exactly what CharacterOfKey gives for that key and shift state.
// Without a virtual key, a command or an unprintable press means Nothing. Everything else goes as
// Characters.
PressMeaning MeaningOfPress(int virtualKey, const std::u32string& typed, bool command, bool shift)
{
    // Only the first character decides, and an empty string counts as unprintable.
    const bool printable = !typed.empty() && typed[0] >= 0x20 && typed[0] != 0x7F;
    if (virtualKey && (command || !printable ||
                       (typed.size() == 1 && char32_t(CharacterOfKey(UINT(virtualKey), shift, FALSE)) == typed[0])))
        return PressMeaning::Key;
    if (command || !printable)
        return PressMeaning::Nothing;
    return PressMeaning::Characters;
}

void TellKeyText(KeyNotice& notice, const std::string& typed, const char* symbolName)
{
    constexpr uint32_t kControlMask = 1u << 2;
    std::size_t at = 0;
    const std::optional<char32_t> first = typed.empty() ? std::nullopt : NextUtf8(typed, at);
    // A graphic first code point lies above space and is neither DEL nor in the control range 0x80
    // to 0x9F. Malformed UTF-8 at the start counts as no character.
    const bool graphic = first && *first > 0x20 && *first != 0x7F && !(*first >= 0x80 && *first < 0xA0);
    // With Control held, any decodable text is kept even when it is a control character. In that
    // case isText below comes out false when its first byte is under 0x20.
    if (graphic || (first && (notice.modifiers & kControlMask)))
        notice.text = typed;
    else if (symbolName)
        notice.text = symbolName;
    else
        notice.text.clear();
    notice.isText = !notice.text.empty() && static_cast<unsigned char>(notice.text[0]) >= 0x20;
}

// Each character is handled on its own. One the code page lacks is logged by its U+ number and
// skipped. The result is false for empty input or when no character could be queued.
bool QueueTypedCharacters(const std::u32string& typed, KeyTicket ticket)
{
    bool any = false;
    for (const char32_t c : typed) {
        if (const auto byte = UnicodeToCp1251(c)) {
            InputEvent event;
            event.kind = InputEvent::Kind::Char;
            event.value = *byte;
            event.hold = ticket;
            MessageQueue::Instance().QueueInput(std::move(event));
            any = true;
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
            EventLog::Instance().Add(std::string("display: ") + name + " typed, which the code page lacks");
        }
    }
    return any;
}

} // namespace platform
