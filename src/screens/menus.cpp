#include "screens/menus.h"

#include <memory>

#include "game/roster.h"
#include "net/captains.h"
#include "net/discovery.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/session.h"
#include "screens/game_list.h"
#include "screens/modal.h"
#include "screens/notice.h"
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

// Waits for the join under way, showing that it is under way; true once the host has taken this machine in.
// A join that fails ends in a notice with the reason; one given up ends without.
bool AwaitJoin()
{
    CButton cancel = NoticeButton("Cancel");
    bool cancelled = false;
    const bool ended = RunModal(GroundBlack, [&] { return ConnectingWidgets(cancel, cancelled); });
    if (ended && JoinComplete())
        return true;
    if (ended && !cancelled)
        ShowNotice(GNet.joinFailed ? GNet.NetStatus : "Connection to the host was lost.");
    return false;
}

} // namespace

EMenuChoice MainMenuChoice()
{
    // Asked in every frame, so that only a fresh press counts; a key held from a screen before does not.
    const bool enter = KeyStroke(KEY_ENTER);
    const bool escape = KeyStroke(KEY_ESC);
    DrawMenuBackground();

    // The widgets after a chosen button are still drawn and tested in the same frame.
    EMenuChoice choice = ChoseNothing;
    std::string name;
    if (!GNet.Game)
        name = TrimmedName(IName->Draw());
    if (!GNet.Game && !name.empty()) {
        if (BMenuStart->Draw() || enter)
            choice = ChoseStart;
    } else if (GNet.Game) {
        if (BMenuResume->Draw() || escape)
            choice = ChoseResume;
        // The host fills an empty seat with a computer captain.
        if (CanAddCaptain() && BAddComputer->Draw())
            choice = ChoseAddComputer;
    }
    if (BMenuExit->Draw())
        choice = ChoseExit;
    return choice;
}

bool MainMenuWidgets()
{
    switch (MainMenuChoice()) {
    case ChoseStart:
        // A start that did not go through comes back here, with the name and the address as typed.
        if (NewGameMenu(TrimmedName(IName->text)))
            return true;
        IName->focused = true;
        return false;
    case ChoseResume:
        return true;
    case ChoseAddComputer:
        // Back to the sea as "Resume" goes, with the captain on it.
        AddCaptain();
        return true;
    case ChoseExit:
        GNet.Game = false;
        return true;
    default:
        return false;
    }
}

void MainMenu()
{
    // Before a game the name can be typed at once.
    if (!GNet.Game)
        IName->focused = true;
    RunModal(GroundBlack, MainMenuWidgets);
    if (CloseRequested)
        GNet.Game = false;
}

bool ConnectingWidgets(CButton& cancel, bool& cancelled)
{
    KeyStroke(KEY_ENTER);   // keeps the Enter latch current for the notice that may follow
    const bool escape = KeyStroke(KEY_ESC);
    ProcessNetwork();
    DrawNoticeText(GNet.NetStatus);
    cancelled = cancel.Draw() || escape;
    return cancelled || JoinComplete() || GNet.joinFailed || GNet.hostLost;
}

bool StartGame(const std::string& name)
{
    AddPlayer(GWorld, static_cast<int>(GWorld.GShip.size()), name);
    const bool opened = InitNetwork();
    bool started = opened;
    if (!opened)
        ShowNotice(GNet.NetStatus);
    else if (!GNet.isServer)
        started = AwaitJoin();
    if (!started) {
        AbandonStart();
        return false;
    }
    // A joiner's status text said "Connecting..."; the host's keeps its addresses.
    if (!GNet.isServer)
        GNet.NetStatus.clear();
    CentreOnOwnShip();
    return true;
}

bool NewGameMenu(std::string name)
{
    short stage = 0;
    bool done = false;
    // Looks for games on the network while the address is asked for.
    std::unique_ptr<CGameSearch> search;
    RunModal(GroundBlack, [&] {
        const bool enter = KeyStroke(KEY_ENTER);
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
            if (GNet.ServerIP.size() > 6 && (BMenuStart->Draw() || enter)) {
                GNet.Game = true;
                done = true;
            }
            if (!search)
                search = std::make_unique<CGameSearch>(CGameSearch::EveryNetwork(), HostPort);
            search->Poll();
            const std::string picked = DrawGameList(search->Games(), IServerIP->text, search->FirstRoundDone());
            if (!picked.empty())
                IServerIP->text = picked;
        }
        return done;
    });
    if (!done)
        return false;
    search.reset();
    return StartGame(name);
}
