// Tidewater: a turn-based fishing and whaling game for two to five players on a local network.

#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "ui/menus.h"

int main()
{
    if (!Init(800, 600, false)) {
        ReportStartupError();
        Exit();
        return 1;
    }

    MainMenu();
    MainLoop();
    Exit();
    return 0;
}
END_OF_MAIN()
