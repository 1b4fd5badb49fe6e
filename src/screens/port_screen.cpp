#include "screens/port_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/buy.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/shop.h"
#include "net/session.h"
#include "platform/scale.h"
#include "platform/text.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/sounds.h"

namespace {

// What the last click on an offer that the ship could not pay said; empty once something was bought.
std::string shopNote;

const char* OfferCaption(EBuyType type)
{
    return type == BuyHarpoon ? "Harpoon" : "Bigger ship";
}

// Left edge of fish column j, counted from the screen's centre: the columns run 50 pixels apart.
int ColumnOffset(int j)
{
    return 140 - 50 * j;
}

void Text12(int x, int y, int colour, const char* format, int value, bool centred)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    if (!Font12)
        return;
    if (centred)
        TextDrawCentre(buffer, Font12, x, y, colour, text, false);
    else
        TextDraw(buffer, Font12, x, y, colour, text, false);
}

void DrawFishColumns(CShip& ship, int cx, int cy)
{
    const int black = makecol(0, 0, 0);
    for (int j = 0; j < FishKinds; ++j) {
        const int left = cx - ColumnOffset(j);
        rectfill(buffer, left, cy - 110, left + 40, cy - 90, makecol(151, 115, 60));
        Text12(left + 20, cy - 105, black, "%d", FishCount(ship, j), true);
        if (BITMAP* icon = BFishIcons[j])
            blit(icon, buffer, 0, 0, left, cy - 150, icon->w, icon->h);
    }
    if (Font12)
        TextDraw(buffer, Font12, cx + 60, cy - 105, black, "Amount", false);
}

// The note beside the pointer lists all four prices, whichever icon the pointer rests on.
void DrawPriceNote(const CPort& port, int mx, int my)
{
    const int th = TextHeight(Font12);
    const int white = makecol(255, 255, 255);
    rectfill(buffer, mx + 16, my + 16, mx + 116, my + 116, makecol(100, 100, 100));
    rect(buffer, mx + 16, my + 16, mx + 116, my + 116, makecol(50, 50, 50));
    if (Font12)
        TextDraw(buffer, Font12, mx + 26, my + 26, white, "Prices:", false);
    Text12(mx + 26, my + 2 * th + 26, white, "Small fish: %d", port.priceSmall, false);
    Text12(mx + 26, my + 3 * th + 26, white, "Large fish: %d", port.priceLarge, false);
    Text12(mx + 26, my + 4 * th + 26, white, "Huge fish: %d", port.priceHuge, false);
    Text12(mx + 26, my + 5 * th + 26, white, "Other fish: %d", port.priceOther, false);
}

// The price note over an icon, and a click on it sells every fish of that kind.
void HandleSelling(CShip& ship, const CPort& port, int cx, int cy, int mx, int my)
{
    for (int j = 0; j < FishKinds; ++j) {
        const int left = cx - ColumnOffset(j);
        if (!(left < mx && mx < left + 40 && cy - 150 < my && my < cy - 110))
            continue;
        DrawPriceNote(port, mx, my);
        if (!LB_Down || LB_Hold)
            continue;
        LB_Hold = true;
        const int goldBefore = ship.gold;
        SellFish(ship, port, j);
        if (ship.gold > goldBefore)
            PlayHeard(HeardSale, true);
        // Sent even when nothing was sold: every click on a kind tells the others.
        UpdateShip(ship);
    }
}

} // namespace

void DrawOffer(CBuy& offer)
{
    CShip* ship = GWorld.ActiveShip();
    if (!ship)
        return;

    const int x = offer.x;
    const int y = offer.y;
    rectfill(buffer, x, y + offer.height, x + offer.width - 1, y + offer.height + 20, makecol(151, 115, 60));
    if (BITMAP* icon = BBuyIcons[offer.type])
        blit(icon, buffer, 0, 0, x, y, offer.width, offer.height);

    // The price follows the ship's size, so right after a bigger ship the next pass shows the new prices.
    offer.price = OfferPrice(offer.type, *ship);
    if (Font12) {
        TextDrawCentre(buffer, Font12, x + offer.width / 2, y + offer.height + 5, makecol(0, 0, 0),
                       std::to_string(offer.price), false);
        // What the offer is, right under its price.
        TextDrawCentre(buffer, Font12, x + offer.width / 2, y + offer.height + 24, makecol(0, 0, 0),
                       OfferCaption(offer.type), false);
    }

    // Only the icon takes the click, not the price strip; too little gold leaves the press for others, and says so.
    const int px = PointerX(), py = PointerY();
    const bool onIcon = x < px && px < x + offer.width && y < py && py < y + offer.height;
    if (!LB_Down || LB_Hold || !onIcon)
        return;
    if (ship->gold < offer.price) {
        shopNote = "Not enough gold (price " + std::to_string(offer.price) + ")";
        return;
    }
    LB_Hold = true;
    if (BuyOffer(*ship, offer.type))
        PlayHeard(HeardPurchase, true);
    UpdateShip(*ship);
    shopNote.clear();
}

const std::string& ShopNote()
{
    return shopNote;
}

void ForgetShopNote()
{
    shopNote.clear();
}

int ShopNoteY()
{
    // Under the lowest caption, whatever the icons' height.
    int bottom = ScreenH() / 2;
    for (const CBuy* offer : GWorld.Buy)
        bottom = std::max(bottom, offer->y + offer->height + 24 + (Font12 ? TextHeight(Font12) : 12));
    return bottom + 8;
}

void EnterPort(int x, int y)
{
    const CPort* port = PortAt(GWorld, x, y);
    if (!port || !GWorld.ActiveShip())
        return;

    const int W = ScreenW();
    const int H = ScreenH();
    const int cx = (W - 173) / 2;
    const int cy = H / 2;

    ForgetShopNote();
    RunModal(GroundWorld, [&] {
        const bool escape = KeyStroke(KEY_ESC);
        const int mx = PointerX();
        const int my = PointerY();
        CShip& ship = *GWorld.ActiveShip();

        if (BITMAP* bg = BMenuBG[1])
            masked_blit(bg, buffer, 0, 0, cx - 200, (H + 30) / 2 - 250, bg->w, bg->h);
        DrawFishColumns(ship, cx, cy);
        for (CBuy* offer : GWorld.Buy)
            DrawOffer(*offer);
        if (Font12 && !shopNote.empty())
            TextDrawCentre(buffer, Font12, cx, ShopNoteY(), makecol(0, 0, 0), shopNote, false);
        HandleSelling(ship, *port, cx, cy, mx, my);
        return BPortOK->Draw() || key[KEY_ENTER] || escape;
    });
}
