#include "screens/menus.h"

#include <memory>

#include "game/roster.h"
#include "net/captains.h"
#include "net/discovery.h"
#include "net/hosting.h"
#include "net/session.h"
#include "screens/game_list.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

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
    if (!GNet.Game)
        name = TrimmedName(IName->Draw());
    if (!GNet.Game && !name.empty()) {
        if (BMenuStart->Draw()) {
            done = true;
            NewGameMenu(name);
        }
    } else if (GNet.Game) {
        if (BMenuResume->Draw())
            done = true;
    }
    if (BMenuExit->Draw()) {
        GNet.Game = false;
        done = true;
    }
    // A join that did not go through can be given up; the menu then goes on as before a game, with the name
    // and the address as they were typed.
    if (JoinUnfinished() && BMenuBack->Draw())
        AbandonJoin();
    // The host fills an empty seat with a computer captain and goes back to the sea, as "Resume" does.
    if (GNet.Game && CanAddCaptain() && BAddComputer->Draw()) {
        AddCaptain();
        done = true;
    }
    return done;
}

void MainMenu()
{
    RunModal(GroundBlack, MainMenuWidgets);
    if (CloseRequested)
        GNet.Game = false;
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
                GNet.isServer = true;
                GNet.Game = true;
                done = true;
            }
            if (BClient->Draw()) {
                GNet.isServer = false;
                stage = 1;
            }
        } else {
            GNet.ServerIP = IServerIP->Draw();
            if (GNet.ServerIP.size() > 6 && BMenuStart->Draw()) {
                GNet.Game = true;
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

    AddPlayer(GWorld, static_cast<int>(GWorld.GShip.size()), name);
    InitNetwork();
}
