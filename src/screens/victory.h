// The victory screen: names the player to move as the winner and ends the game when its OK button is clicked.
#pragma once

void WinGame();

// Shown on a client whose connection to the host is gone; ends the game like the victory screen.
void HostLostNotice();
