// A shop offer of the port screen: an icon with its price under it that a click buys (screens/port_screen.h
// draws it; game/shop.h has what buying does).
#pragma once

// What an offer sells; also the argument of CShip::Upgrade.
enum EBuyType : int { BuySize = 0, BuyHarpoon = 1 };

class CBuy {
public:
    // Position and size of the offer's icon in screen pixels; the price starts at 0 and follows the ship shown.
    CBuy(EBuyType type, int x, int y, int width, int height);
    virtual ~CBuy();

    EBuyType type;
    int price, x, y, width, height;
};
