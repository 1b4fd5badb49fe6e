#include "screens/widgets.h"

#include <algorithm>
#include <cstdlib>

#include "platform/scale.h"
#include "platform/text.h"
#include "view/input.h"
#include "view/resources.h"

CInput* IName = nullptr;
CInput* IServerIP = nullptr;
CButton* BServer = nullptr;
CButton* BClient = nullptr;
CButton* BMenuStart = nullptr;
CButton* BMenuResume = nullptr;
CButton* BMenuExit = nullptr;
CButton* BAddComputer = nullptr;
CButton* BEndTurn = nullptr;
CButton* BFish = nullptr;
CButton* BPort = nullptr;
CButton* BFishOK = nullptr;
CButton* BPortOK = nullptr;

bool PointerInside(int x1, int y1, int x2, int y2)
{
    return x1 < PointerX() && PointerX() < x2 && y1 < PointerY() && PointerY() < y2;
}

CButton::CButton(int x1, int y1, int x2, int y2, int fillColor, int borderColor, const char* caption)
    : x1(x1), y1(y1), x2(x2), y2(y2), fillColor(fillColor), borderColor(borderColor), caption(caption)
{
}

CButton::~CButton() = default;

bool CButton::Draw()
{
    rectfill(buffer, x1, y1, x2, y2, fillColor);
    rect(buffer, x1, y1, x2, y2, borderColor);

    const int th = TextHeight(Font16B);
    TextDrawCentre(buffer, Font16B, x1 + std::abs(x2 - x1) / 2, y1 + std::abs(y2 - y1) / 2 - th / 2 + 1,
                   makecol(0, 0, 0), caption, false);

    // A button acts on the press, not the release, and only on a press no other consumer has taken.
    if (LB_Down && !LB_Hold && PointerInside(x1, y1, x2, y2)) {
        LB_Hold = true;
        return true;
    }
    return false;
}

CInput::CInput(int x1, int y1, int x2, int y2, int fillColor, int borderColor, const char* label, int maxLength)
    : focused(false), x1(x1), y1(y1), x2(x2), y2(y2), fillColor(fillColor), borderColor(borderColor),
      maxLength(maxLength), label(label)
{
}

CInput::~CInput() = default;

std::string CInput::Draw()
{
    // Focus follows presses: inside takes it, anywhere else drops it together with any waiting keys.
    if (PointerInside(x1, y1, x2, y2)) {
        if (LB_Down && !LB_Hold) {
            LB_Hold = true;
            focused = true;
        }
    } else if (LB_Down) {
        focused = false;
        clear_keybuf();
    }

    // One key per frame. Enter and Backspace are judged by the keys' state, the character by the key taken.
    // The keys still waiting are dropped right after the one taken (and every key while the field has no focus),
    // so that a key typed while this frame is being drawn waits for the next frame instead of being lost.
    if (keypressed() && focused) {
        const int c = readkey() & 0xff;
        clear_keybuf();
        if (key[KEY_ENTER]) {
            focused = false;
        } else if (key[KEY_BACKSPACE] && !text.empty()) {
            text.pop_back();
        } else if (static_cast<int>(text.size()) < maxLength && c >= 32 && c <= 126) {
            text.push_back(static_cast<char>(c));
        }
    } else if (!focused) {
        clear_keybuf();
    }

    const int lw = TextLength(Font12, label);
    rectfill(buffer, x1, y1, x2, y2, fillColor);
    rect(buffer, x1, y1, x2, y2, borderColor);
    if (focused)
        rectfill(buffer, x1 + lw + 20, y1 + 10, x2 - 10, y2 - 10, borderColor);

    const int ty = y1 + (y2 - y1) / 2 - 5;
    TextDraw(buffer, Font12, x1 + 10, ty, makecol(0, 0, 0), label, true);

    // The text stays inside the text area: a text too wide for it is moved left so that its end, where the
    // typing goes on, shows, and what runs out at the left is cut off.
    const int areaLeft = x1 + lw + 20;
    const int areaRight = x2 - 10;
    const int textX = std::min(x1 + lw + 30, areaRight - 4 - TextLength(Font12, text));
    int cl, ct, cr, cb;
    get_clip_rect(buffer, &cl, &ct, &cr, &cb);
    set_clip_rect(buffer, std::max(cl, areaLeft + 1), ct, std::min(cr, areaRight - 1), cb);
    TextDraw(buffer, Font12, textX, ty, makecol(0, 0, 0), text, true);
    set_clip_rect(buffer, cl, ct, cr, cb);
    return text;
}

void CreateWidgets()
{
    const int W = ScreenW();
    const int H = ScreenH();
    const int M = (W - 173) / 2;
    const int th = TextHeight(Font16B);
    const int face = makecol(191, 154, 99);
    const int edge = makecol(151, 115, 60);

    IName = new CInput(W / 2 - 75, H / 2 - 85, W / 2 + 75, H / 2 - 45, face, edge, "Name:", 10);
    IServerIP = new CInput(W / 2 - 75, H / 2 - 85, W / 2 + 75, H / 2 - 45, face, edge, "IP:", 15);
    BServer = new CButton(W / 2 - 75, H / 2 - 35, W / 2 + 75, H / 2 - 5, face, edge, "Server");
    BClient = new CButton(W / 2 - 75, H / 2 + 5, W / 2 + 75, H / 2 + 35, face, edge, "Client");
    BMenuStart = new CButton(W / 2 - 75, H / 2 - 35, W / 2 + 75, H / 2 - 5, face, edge, "Start");
    BMenuResume = new CButton(W / 2 - 75, H / 2 - 35, W / 2 + 75, H / 2 - 5, face, edge, "Resume");
    BMenuExit = new CButton(W / 2 - 75, H / 2 + 5, W / 2 + 75, H / 2 + 35, face, edge, "Exit");
    BAddComputer = new CButton(W / 2 - 75, H / 2 + 45, W / 2 + 75, H / 2 + 75, face, edge, "Add Computer");
    BEndTurn = new CButton(W - 140, H - th - 30, W - 10, H - 10, face, edge, "End Turn");
    BFish = new CButton(W - 140, 450, W - 10, 475, face, edge, "Fish");
    BFishOK = new CButton(M - 50, H / 2 + 60, M + 50, H / 2 + 90, face, edge, "OK");
    BPort = new CButton(W - 140, 450, W - 10, 475, face, edge, "Enter Port");
    BPortOK = new CButton(M - 50, H / 2 + 170, M + 50, H / 2 + 200, face, edge, "OK");
}

void DeleteWidgets()
{
    CInput** inputs[] = {&IName, &IServerIP};
    for (CInput** in : inputs) {
        delete *in;
        *in = nullptr;
    }
    CButton** buttons[] = {&BServer, &BClient, &BMenuStart, &BMenuResume, &BMenuExit, &BAddComputer, &BEndTurn,
                           &BFish, &BFishOK, &BPort, &BPortOK};
    for (CButton** b : buttons) {
        delete *b;
        *b = nullptr;
    }
}
