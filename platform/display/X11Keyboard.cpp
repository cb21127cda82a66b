#include "../win/InputEvent.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"

#include "X11Keyboard.h"

#include <map>

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {

namespace {

// The virtual key of an X key (its unshifted symbol), or 0.
int VirtualKeyOf(KeySym symbol)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return int('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z)
        return int('A' + (symbol - XK_A));
    if (symbol >= XK_0 && symbol <= XK_9)
        return int('0' + (symbol - XK_0));
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return int(VK_NUMPAD0 + (symbol - XK_KP_0));
    if (symbol >= XK_F1 && symbol <= XK_F12)
        return int(VK_F1 + (symbol - XK_F1));
    static const std::map<KeySym, int> keys = {
        {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},   {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},
        {XK_Escape, VK_ESCAPE},      {XK_BackSpace, VK_BACK},    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
        {XK_Insert, VK_INSERT},      {XK_Home, VK_HOME},         {XK_End, VK_END},          {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},          {XK_Left, VK_LEFT},         {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},          {XK_KP_Left, VK_LEFT},      {XK_KP_Up, VK_UP},         {XK_KP_Right, VK_RIGHT},
        {XK_KP_Down, VK_DOWN},       {XK_KP_Home, VK_HOME},      {XK_KP_End, VK_END},       {XK_KP_Prior, VK_PRIOR},
        {XK_KP_Next, VK_NEXT},       {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},
        {XK_period, VK_OEM_PERIOD},  {XK_comma, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},  {XK_equal, VK_OEM_PLUS},
        {XK_semicolon, VK_OEM_1},    {XK_slash, VK_OEM_2},       {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Add, VK_ADD},
        {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Divide, VK_DIVIDE},
    };
    const auto found = keys.find(symbol);
    return found == keys.end() ? 0 : found->second;
}

void Queue(InputEvent event) { MessageQueue::Instance().QueueInput(std::move(event)); }

} // namespace

bool X11Keyboard::Handle(XKeyEvent& k)
{
    m_x.lastTime = k.time;
    const int key = VirtualKeyOf(XLookupKeysym(&k, 0));
    if (key) {
        InputEvent stroke;
        stroke.kind = k.type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        stroke.value = key;
        Queue(stroke);
        return true;
    }
    char text[8] = {};
    KeySym symbol = 0;
    if (k.type == KeyPress && XLookupString(&k, text, sizeof text, &symbol, nullptr) == 1) {
        InputEvent character;
        character.kind = InputEvent::Kind::Char;
        character.value = static_cast<unsigned char>(text[0]);
        Queue(character);
        return true;
    }
    return false;
}

} // namespace platform
