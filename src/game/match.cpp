/*
 * Drives a game with no window: PlayMatch loops over the world's turns and hands the active ship
 * to the player function at index GTurn. After each turn without a capture it calls EndTurn and
 * then the observer. PlayCaptainTurn is one such player function. It asks the captain for a step
 * and applies it until a step is refused or ends the turn, a capture happens, or the step cap runs
 * out. WorldValid checks a world's invariants.
 */
#include "game/match.h"

#include "game/captain.h"
#include "game/map.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/turns.h"
#include "game/world.h"

bool PlayCaptainTurn(SWorld& w, CShip& ship, const FAfterAction& after)
{
    for (int i = 0; i < CaptainStepsPerTurn; ++i) {
        // NextCaptainStep picks the step from the current world and ApplyCaptainStep carries it
        // out. The observer is told only after a step that was done.
        const SStepOutcome out = ApplyCaptainStep(w, ship, NextCaptainStep(w, ship));
        if (!out.done)
            return false;   // the end of the turn, or a step the rules refuse: the turn is over either way
        if (after)
            after(w);
        if (out.captured)
            return true;
    }
    return false;
}

SMatchResult PlayMatch(SWorld& w, const std::vector<FPlayTurn>& players, int maxRounds, const FAfterAction& after)
{
    SMatchResult result;
    const int ships = static_cast<int>(w.GShip.size());
    // Every ship needs a player function. Too few leaves the result at winner -1 and rounds 0.
    if (ships == 0 || static_cast<int>(players.size()) < ships)
        return result;
    for (;;) {
        // Rounds are derived from the turn number, not counted. With 3 ships and GTurnNR 7, six
        // turns have been played and this is round 3. With maxRounds 2 the match stops before that
        // turn and reports 2.
        const int turnsPlayed = w.GTurnNR - 1;
        result.rounds = turnsPlayed / ships + 1;
        if (result.rounds > maxRounds) {
            result.rounds = maxRounds;
            return result;
        }
        CShip* ship = w.ActiveShip();
        if (!ship)
            return result;
        // A true return ends the match with this turn's index as winner. EndTurn is not called, so
        // the whale does not walk after a capture.
        if (players[w.GTurn](w, *ship, after)) {
            result.winner = w.GTurn;
            return result;
        }
        EndTurn(w);
        if (after)
            after(w);
    }
}

bool WorldValid(const SWorld& w)
{
    if (w.GShip.size() > static_cast<size_t>(MaxShips) || !w.Map)
        return false;
    if (!w.GShip.empty() && !w.ActiveShip())
        return false;
    for (const CShip* s : w.GShip) {
        const STile* tile = s ? w.Map->At(s->x, s->y) : nullptr;
        if (!tile || tile->type == Land)
            return false;
        const int counts[] = {s->size, s->hull, s->hullMax, s->ap, s->apMax, s->catchMax, s->fishSmall,
                              s->fishLarge, s->fishHuge, s->fishOther, s->cargo, s->cargoMax, s->gold, s->harpoons};
        for (int c : counts)
            if (c < 0)
                return false;
        if (s->cargo != s->fishSmall + s->fishLarge + s->fishHuge + s->fishOther || s->cargo > s->cargoMax ||
            s->ap > s->apMax)
            return false;
    }
    return true;
}
