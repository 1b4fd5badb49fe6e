// A shop offer of the port screen: an icon with its price under it that a click buys.
#pragma once

// What an offer sells; also the argument of CShip::Upgrade.
enum EBuyType : int { BuySize = 0, BuyHarpoon = 1 };

class CBuy {
public:
    // Position and size of the offer's icon in screen pixels; the price starts at 0.
    CBuy(EBuyType type, int x, int y, int width, int height);
    virtual ~CBuy();

    // Draw the offer and buy it on a click (the port screen, once per pass).
    void Draw();

    EBuyType type;
    int price, x, y, width, height;
};
