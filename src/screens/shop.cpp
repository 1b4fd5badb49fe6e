// The shop offers of the port screen: drawing each offer with its price, and buying it with a click.
#include <string>

#include "game/buy.h"
#include "platform/text.h"
#include "game/game_state.h"
#include "game/ship.h"

void CBuy::Draw()
{
    CShip* ship = ActiveShip();
    if (!ship)
        return;

    rectfill(buffer, x, y + height, x + width - 1, y + height + 20, makecol(151, 115, 60));
    if (BITMAP* icon = BBuyIcons[type])
        blit(icon, buffer, 0, 0, x, y, width, height);

    // The price follows the ship's size, so right after a bigger ship the next pass shows the new prices.
    price = 500 * ship->size + 1000 * type;
    if (Font12)
        TextDrawCentre(buffer, Font12, x + width / 2, y + height + 5, makecol(0, 0, 0), std::to_string(price),
                       false);

    // Only the icon takes the click, not the price strip; too little gold leaves the press for others.
    const bool onIcon = x < mouse_x && mouse_x < x + width && y < mouse_y && mouse_y < y + height;
    if (!LB_Down || LB_Hold || !onIcon || ship->gold < price)
        return;
    LB_Hold = true;
    ship->gold -= price;
    if (type == BuySize)
        ship->size = static_cast<short>(ship->size + 1);
    ship->Upgrade(type);
}
