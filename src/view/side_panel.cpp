#include "view/side_panel.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/captains.h"
#include "net/session.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/text_fit.h"

namespace {

const int PanelWidth = 173;
// The least space left between a terrain text and the panel's right edge.
const int PanelMargin = 4;
// The row below the panel's upper card, which holds the terrain block.
const int CardBottom = 170;

// Every panel text is black, antialiased, on a transparent background, drawn literally.
void PanelText(CTextFont* font, int x, int y, const std::string& text)
{
    if (font)
        TextDraw(buffer, font, x, y, makecol(0, 0, 0), text, true);
}

void Field(int x1, int y1, int x2, int y2)
{
    rectfill(buffer, x1, y1, x2, y2, makecol(191, 154, 99));
}

// A message for the player, and the ticks it has shown; it stands under the top bar for HintShownTicks ticks.
std::string hint;
int hintTicks = 0;

// The message in a field of the bar's kind just under the bar, centred over the sea.
void ShowHintField()
{
    if (hint.empty() || !Font14)
        return;
    const int seaW = ScreenW() - PanelWidth;
    const std::string text = Shortened(Font14, hint, seaW - 30);
    const int w = TextLength(Font14, text);
    const int x1 = (seaW - w) / 2 - 10;
    rectfill(buffer, x1, 37, x1 + w + 20, 59, makecol(191, 154, 99));
    rect(buffer, x1, 37, x1 + w + 20, 59, makecol(140, 100, 63));
    PanelText(Font14, x1 + 10, 42, text);
}

// Whatever the network has to say (joining, hosting addresses, a player who left), kept inside the part of the
// bar that the panel leaves visible: on two lines when it needs them, ended with "..." when even two are too few.
// A host alone at sea is told how to get company on the line under its status; while the sound is muted, "Sound
// off" takes that line instead (the only one when there is no other status).
void ShowNetStatus()
{
    const std::string below = SoundMuted() ? std::string("Sound off") : AloneHint();
    const std::string& text = GNet.NetStatus;
    if ((text.empty() && below.empty()) || !Font12)
        return;
    const int left = 460;
    const int room = ScreenW() - 173 - 2 - left;
    std::vector<std::string> lines;
    if (below.empty())
        lines = WrapText(Font12, text, room, 2);
    else if (text.empty())
        lines = WrapText(Font12, below, room, 2);
    else
        lines = {WrapText(Font12, text, room, 1).front(), WrapText(Font12, below, room, 1).front()};

    int cl, ct, cr, cb;
    get_clip_rect(buffer, &cl, &ct, &cr, &cb);
    set_clip_rect(buffer, 455, 0, left + room, 32);
    if (lines.size() == 1) {
        PanelText(Font12, left, 10, lines[0]);
    } else {
        PanelText(Font12, left, 3, lines[0]);
        PanelText(Font12, left, 17, lines[1]);
    }
    set_clip_rect(buffer, cl, ct, cr, cb);
}

void ShowStatusBar()
{
    const int w = ScreenW();
    rectfill(buffer, 0, 0, w - 150, 32, makecol(140, 100, 63));
    const CShip* active = GWorld.ActiveShip();

    Field(5, 5, 250, 27);
    if (active)
        PanelText(Font14, 10, 10, TurnText(Font14, active->name, GWorld.GTurnNR, TurnTextRoom));
    Field(255, 5, 350, 27);
    if (active)
        PanelText(Font14, 260, 10, "Gold: " + std::to_string(active->gold));
    Field(355, 5, 450, 27);
    if (active)
        PanelText(Font14, 360, 10, "Harpoons: " + std::to_string(active->harpoons));
    ShowNetStatus();
    ShowHintField();
}

// A name in at most two lines of `room` pixels: whole when it fits; else broken at a space, or else at the
// letter that gives the two most even lines; a name too long even for two lines ends in "...".
std::pair<std::string, std::string> NameLines(CTextFont* font, const std::string& name, int room)
{
    auto fits = [&](const std::string& s) { return TextLength(font, s) <= room; };
    if (fits(name))
        return {name, ""};
    for (size_t cut = name.rfind(' '); cut != std::string::npos && cut > 0; cut = name.rfind(' ', cut - 1))
        if (fits(name.substr(0, cut)) && fits(name.substr(cut + 1)))
            return {name.substr(0, cut), name.substr(cut + 1)};

    size_t best = 1;
    int bestWidth = -1;
    for (size_t k = 1; k < name.size(); ++k) {
        const int w = std::max(TextLength(font, name.substr(0, k)), TextLength(font, name.substr(k)));
        if (bestWidth < 0 || w < bestWidth) {
            best = k;
            bestWidth = w;
        }
    }
    if (bestWidth >= 0 && bestWidth <= room)
        return {name.substr(0, best), name.substr(best)};

    size_t k = name.size();
    while (k > 0 && !fits(name.substr(0, k)))
        --k;
    std::string rest = name.substr(k);
    while (!rest.empty() && !fits(rest + "..."))
        rest.pop_back();
    return {name.substr(0, k), rest + "..."};
}

// The player's name under the helm picture, left of the ship block's rows, on up to two centred lines.
void ShowPlayerName(const std::string& name, int th)
{
    if (!Font)
        return;
    const auto lines = NameLines(Font, name, 58);
    const int centre = ScreenW() - 122;
    const int black = makecol(0, 0, 0);
    TextDrawCentre(buffer, Font, centre, 346, black, lines.first, true);
    TextDrawCentre(buffer, Font, centre, 346 + th, black, lines.second, true);
}

void ShowShipBlocks(const STile& tile, int th)
{
    const int x = ScreenW() - 90;
    for (size_t i = 0; i < GWorld.GShip.size(); ++i) {
        const CShip* ship = GWorld.GShip[i];
        if (!ship || ship->x != tile.x || ship->y != tile.y)
            continue;
        PanelText(Font, x, 270, "ID: " + std::to_string(i));
        PanelText(Font, x, 270 + th, "Size: " + std::to_string(ship->size));
        PanelText(Font, x, 270 + 2 * th, "AP: " + std::to_string(ship->ap) + "/" + std::to_string(ship->apMax));
        PanelText(Font, x, 270 + 3 * th,
                  "Hull: " + std::to_string(ship->hull) + "/" + std::to_string(ship->hullMax));
        PanelText(Font, x, 270 + 4 * th,
                  "Cargo: " + std::to_string(ship->cargo) + "/" + std::to_string(ship->cargoMax));
        ShowPlayerName(ship->name, th);
    }
}

// The terrain texts are the same few every frame: each is measured and broken once for the font, its size and
// the room it was broken for.
const std::vector<std::string>& WrappedOnce(const std::string& text, int room)
{
    static std::map<std::tuple<CTextFont*, int, int, std::string>, std::vector<std::string>> wrapped;
    const auto key = std::make_tuple(Font, Font ? TextHeight(Font) : 0, room, text);
    auto it = wrapped.find(key);
    if (it == wrapped.end()) {
        // Port names and fees change with the game; a long game cannot make this grow without end.
        if (wrapped.size() > 256)
            wrapped.clear();
        it = wrapped.emplace(key, WrapWords(Font, text, room)).first;
    }
    return it->second;
}

// A terrain block from (x, top): its first text, an empty line, then the others, each text broken at spaces
// into lines that end before the panel's right edge (a single word too wide stays whole on its line). The empty
// line gives way when a wrapped text would otherwise take the block past the bottom of the panel's upper card.
void ShowTerrainBlock(int x, int top, int th, const std::vector<std::string>& texts)
{
    std::vector<std::vector<std::string>> wrapped;
    size_t lines = 0;
    for (const std::string& text : texts) {
        wrapped.push_back(WrappedOnce(text, ScreenW() - PanelMargin - x));
        lines += wrapped.back().size();
    }
    const bool gap = texts.size() > 1 && top + int(lines + 1) * th <= CardBottom;
    int y = top;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        for (const std::string& line : wrapped[i]) {
            PanelText(Font, x, y, line);
            y += th;
        }
        if (i == 0 && gap)
            y += th;
    }
}

void ShowWater(int x, int th, const char* const lines[5])
{
    ShowTerrainBlock(x, 30, th, {lines[0], lines[1], lines[2], lines[3], lines[4]});
}

void ShowPort(const STile& tile, int x, int th)
{
    const CPort* found = nullptr;
    for (const CPort* port : GWorld.GPort)
        if (port && port->x == tile.x && port->y == tile.y)
            found = port; // the last match counts
    if (!found)
        return;
    ShowTerrainBlock(x, 50, th,
                     {found->name, "Docking Space: " + std::to_string(found->dockingSpace),
                      "Docking Fee: " + std::to_string(found->dockingFee)});
}

// The whale, in the lower part of the panel where a ship's block would be (no ship ever shares its tile): what
// it is and what it takes to hunt it.
void ShowWhale(const STile& tile, int th)
{
    if (!GWorld.Whale || GWorld.Whale->x != tile.x || GWorld.Whale->y != tile.y || !Font)
        return;
    const int x = ScreenW() - 90;
    PanelText(Font, x, 270, "Whale");
    const std::vector<std::string> lines = WrapText(Font, WhalePanelText, ScreenW() - 4 - x, 4);
    for (size_t i = 0; i < lines.size(); ++i)
        PanelText(Font, x, 270 + static_cast<int>(i + 1) * th, lines[i]);
}

const char* const ShallowLines[5] = {"Shallow Water", "Small Fish: Common", "Large Fish: Seldom",
                                     "Huge Fish: Very rare", "Other: Common"};
const char* const DeepLines[5] = {"Deep Water", "Small Fish: Uncommon", "Large Fish: Common",
                                  "Huge Fish: Seldom", "Other: Very rare"};

} // namespace

void ShowMenu()
{
    ShowStatusBar();
    if (BMenuRight)
        masked_blit(BMenuRight, buffer, 0, 0, ScreenW() - PanelWidth, 0, BMenuRight->w, BMenuRight->h);
    if (stSelected)
        ShowTileInfo(stSelected);
}

void ShowTileInfo(STile* tile)
{
    if (!tile)
        return;
    const int th = Font ? TextHeight(Font) : 22;
    ShowShipBlocks(*tile, th);
    ShowWhale(*tile, th);

    const int x = ScreenW() - 140;
    switch (tile->type) {
    case ShallowWater:
        ShowWater(x, th, ShallowLines);
        break;
    case DeepWater:
        ShowWater(x, th, DeepLines);
        break;
    case Land:
        ShowTerrainBlock(x, 50, th, {"Land"});
        break;
    case Port:
        ShowPort(*tile, x, th);
        break;
    default:
        break;
    }
}

void ShowHint(const std::string& text)
{
    hint = text;
    hintTicks = 0;
}

void AgeHint()
{
    if (!hint.empty() && ++hintTicks >= HintShownTicks)
        hint.clear();
}

const std::string& HintText()
{
    return hint;
}

std::vector<std::string> WrapWords(CTextFont* font, const std::string& text, int room)
{
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (line.empty() || !font || TextLength(font, longer) <= room) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
        start = end + 1;
    }
    lines.push_back(line);
    return lines;
}
