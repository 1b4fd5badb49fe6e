// The front-end menus: the main menu (name, Start, Resume, Exit) and the new-game menu (host or join).
// Both are modal: each draws its own frames until one of its buttons ends it.
#pragma once

#include <string>

// Returns after "Start" (once the new-game menu has run), "Resume" or "Exit"; "Exit" clears `Game`.
void MainMenu();

// The dialog and the widgets of one main-menu frame, drawn and handled; true when the menu ends after this frame.
// During play a join that has not gone through adds "Main Menu", which gives the join up and shows the menu of a
// first start; the host with fewer than five ships adds "Add Computer", which adds a computer captain and resumes.
bool MainMenuWidgets();

// Chooses the role, adds the local player's ship and starts the network; returns with `Game` set.
void NewGameMenu(std::string name);
