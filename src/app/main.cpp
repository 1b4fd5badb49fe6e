// Tidewater: a turn-based fishing and whaling game for two to five players on a local network.

#include "app/main_loop.h"
#include "app/startup.h"
#include "platform/gfx.h"
#include "screens/menus.h"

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
