// A port: a named place on a port tile that buys fish at fixed prices.
#pragma once

#include <string>

class CPort {
public:
    // Draws two random numbers, the docking space and then the docking fee.
    CPort(std::string name, int x, int y);
    virtual ~CPort();

    std::string name;
    int x, y, dockingSpace, dockingFee, priceSmall, priceLarge, priceHuge, priceOther;
    float priceFactor;
};
