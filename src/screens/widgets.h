// Immediate-mode widgets: a button and a one-line text input.
//
// The screen that shows a widget calls its Draw once per frame; that call draws the widget into `buffer` and
// handles the mouse and the keyboard for it. A widget not drawn in a frame is neither visible nor clickable.
// Clicks go through the shared click latch (LB_Down, LB_Hold), so one press triggers at most one widget.
#pragma once

#include <string>

class CButton {
public:
    CButton(int x1, int y1, int x2, int y2, int fillColor, int borderColor, const char* caption);
    virtual ~CButton();

    // Draws the button; true when this call took a click on it (press inside, not on the outline).
    bool Draw();

    int x1, y1, x2, y2;
    int fillColor;
    int borderColor;
    const char* caption;  // not owned; lives as long as the program
};

class CInput {
public:
    CInput(int x1, int y1, int x2, int y2, int fillColor, int borderColor, const char* label, int maxLength);
    virtual ~CInput();

    // Draws the field, takes at most one waiting key while focused, and returns the text typed so far. The text
    // never shows outside the field's text area; a text wider than it shows its end.
    std::string Draw();

    bool focused;
    int x1, y1, x2, y2;
    int fillColor;
    int borderColor;
    int maxLength;
    const char* label;  // not owned
    std::string text;
};

// True when the pointer lies strictly inside the rectangle (outline pixels do not count).
bool PointerInside(int x1, int y1, int x2, int y2);

// The widgets of the game, each shown by its own screen.
extern CInput* IName;          // "Name:", the main menu
extern CInput* IServerIP;      // "IP:", the join menu
extern CButton* BServer;
extern CButton* BClient;
extern CButton* BMenuStart;
extern CButton* BMenuResume;
extern CButton* BMenuExit;
extern CButton* BAddComputer;  // on the host during play: a computer captain takes a new ship
extern CButton* BEndTurn;
extern CButton* BFish;
extern CButton* BPort;
extern CButton* BFishOK;
extern CButton* BPortOK;

// Create and delete the widgets of the game, with the geometry of the current screen size.
void CreateWidgets();
void DeleteWidgets();
