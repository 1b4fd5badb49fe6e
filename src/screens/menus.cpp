#include "screens/menus.h"

#include <memory>

#include "net/discovery.h"
#include "net/hosting.h"
#include "game/game_state.h"
#include "screens/modal.h"
#include "screens/game_list.h"
#include "screens/widgets.h"

namespace {

// The dialog picture in the middle of the screen, behind every menu.
void DrawMenuBackground()
{
    BITMAP* bg = BMenuBG[0];
    masked_blit(bg, buffer, 0, 0, ScreenW() / 2 - 200, ScreenH() / 2 - 150, bg->w, bg->h);
}

} // namespace

bool MainMenuWidgets()
{
    DrawMenuBackground();

    // A button that ends the menu ends it after the frame: the widgets after it are still drawn.
    bool done = false;
    std::string name;
    if (!Game)
        name = IName->Draw();
    if (!Game && !name.empty()) {
        if (BMenuStart->Draw()) {
            done = true;
            NewGameMenu(name);
        }
    } else if (Game) {
        if (BMenuResume->Draw())
            done = true;
    }
    if (BMenuExit->Draw()) {
        Game = false;
        done = true;
    }
    // A join that did not go through can be given up; the menu then goes on as before a game, with the name
    // and the address as they were typed.
    if (JoinUnfinished() && BMenuBack->Draw())
        AbandonJoin();
    return done;
}

void MainMenu()
{
    RunModal(GroundBlack, MainMenuWidgets);
    if (CloseRequested)
        Game = false;
}

void NewGameMenu(std::string name)
{
    short stage = 0;
    bool done = false;
    // Looks for games on the network while the address is asked for.
    std::unique_ptr<CGameSearch> search;
    RunModal(GroundBlack, [&] {
        DrawMenuBackground();

        if (stage == 0) {
            if (BServer->Draw()) {
                isServer = true;
                Game = true;
                done = true;
            }
            if (BClient->Draw()) {
                isServer = false;
                stage = 1;
            }
        } else {
            ServerIP = IServerIP->Draw();
            if (ServerIP.size() > 6 && BMenuStart->Draw()) {
                Game = true;
                done = true;
            }
            if (!search)
                search = std::make_unique<CGameSearch>(CGameSearch::EveryNetwork(), HostPort);
            search->Poll();
            const std::string picked = DrawGameList(search->Games());
            if (!picked.empty())
                IServerIP->text = picked;
        }
        return done;
    });
    if (!done)
        return;

    AddPlayer(static_cast<int>(GShip.size()), name);
    InitNetwork();
}
