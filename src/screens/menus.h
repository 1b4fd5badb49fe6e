// The front-end menus: the main menu (name, Start, Resume, Exit) and the new-game menu (host or join), and the
// way into a game: joining shows that it is under way, and a start that does not go through says why and leads
// back to the main menu of a first start.
// The menus are modal: each draws its own frames until one of its buttons ends it.
#pragma once

#include <string>

class CButton;

// Returns after a game has started (from the new-game menu), "Resume" or "Exit"; "Exit" clears `Game`. Before a
// game the name field has the focus.
void MainMenu();

// What the player chose in one frame of the main menu.
enum EMenuChoice { ChoseNothing, ChoseStart, ChoseResume, ChoseExit, ChoseAddComputer };

// The dialog and the widgets of one main-menu frame, drawn, with the choice made in it: a button, or Enter for
// "Start" (when it shows) and a fresh Escape for "Resume" (during play). "Exit" wins when two come together. During
// play the host with fewer than five ships also has "Add Computer".
EMenuChoice MainMenuChoice();

// One main-menu frame, drawn and acted on (Start runs the new-game menu, Add Computer adds a computer captain and
// resumes); true when the menu ends after it.
bool MainMenuWidgets();

// Chooses the role and starts the game (StartGame); true with `Game` set once it has started, false with `Game`
// clear when it did not (the reason has been shown) or the window was closed.
bool NewGameMenu(std::string name);

// Adds the local player's ship and starts the network in the chosen role. A host whose port cannot be opened
// gets a notice with the reason; a joiner waits in a "Connecting to ..." dialog, and a join that fails or is
// refused ends in a notice with the reason. Then everything of the attempt is handed back and the result is
// false. Once started, the view is centred on the player's own ship.
bool StartGame(const std::string& name);

// One frame of the joining dialog: handles what the network has brought, shows the status text ("Connecting to
// ADDRESS...") and `cancel`, which (like Escape) gives the join up and sets `cancelled`. True when the dialog
// ends: the join has gone through, failed, or been given up.
bool ConnectingWidgets(CButton& cancel, bool& cancelled);
