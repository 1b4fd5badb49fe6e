// A computer captain: the plan of one ship's next step, over the world as every player's screen shows it.
//
// A captain plays by the rules a person plays by. It sees what the sea, the top bar and the panel show (the
// tiles and their fish bands, the ports and their prices, every ship, the whale) and may do exactly what the
// pointer, the action buttons and the port screen allow, checked by the same rule functions. Deciding changes
// nothing; ApplyCaptainStep then carries the step out through the rule functions, so that the host's game and a
// headless match play a captain the same way. Neither draws, reads input or sends: the caller tells the other
// machines and ends the turn.
#pragma once

#include <string>

#include "game/buy.h"
#include "game/fishing.h"

class CShip;
struct SWorld;

// What a captain's names end in, so that every player can tell a computer's ship from a person's.
extern const char* const CaptainSuffix;   // " (AI)"

// Whether a name is a captain's: it ends in "(AI)", with or without the space before it.
bool IsCaptainName(const std::string& name);

// A name for a new captain that no ship of the world bears yet: one of the captains' names with the suffix.
std::string PickCaptainName(const SWorld& w);

enum ECaptainAction {
    StepSail,     // sail to (x, y)
    StepFish,     // fish where the ship lies
    StepSell,     // sell every fish of `kind` in the port where the ship lies
    StepBuy,      // buy `offer` in the port where the ship lies
    StepAttack,   // attack the whale
    StepEndTurn,  // end the turn
};

struct SCaptainStep {
    ECaptainAction action = StepEndTurn;
    int x = 0, y = 0;            // StepSail's target
    int kind = 0;                // StepSell's fish kind
    EBuyType offer = BuySize;    // StepBuy's offer
};

// How many harpoons a captain keeps on board before it stops buying them.
constexpr int CaptainHarpoons = 2;

// The next step of `ship`, which holds the turn. Every step but the end of the turn changes the ship (it
// spends action points, fish or gold), so a captain that keeps asking always comes to the end of its turn.
SCaptainStep NextCaptainStep(const SWorld& w, const CShip& ship);

// What carrying out a step did.
struct SStepOutcome {
    bool done = false;       // the step was allowed and carried out (StepEndTurn never is: the caller ends it)
    bool endTurn = false;    // the captain ends its turn now
    SCatch haul;             // StepFish: the catch
    int roll = -1;           // StepAttack: the attack's roll
    bool captured = false;   // StepAttack: the whale is caught and the game won
};

// Whether the rules allow the step for `ship` now: the same checks as the pointer's orders, the action buttons and
// the port screen.
bool CaptainStepAllowed(const SWorld& w, const CShip& ship, const SCaptainStep& step);

// Carries out the step through the rule functions when the rules allow it; changes nothing otherwise.
SStepOutcome ApplyCaptainStep(SWorld& w, CShip& ship, const SCaptainStep& step);

// A step's description for logs and test names: "sail 7,3", "fish", "sell 2", "buy harpoon", "attack", "end turn".
std::string DescribeStep(const SCaptainStep& step);
