#include "game/port.h"

#include <cstdlib>
#include <utility>

namespace {

// Base prices per fish, in the order small, large, huge, other. Other fish pay more than small ones.
const float BaseSmall = 4.0f;
const float BaseLarge = 10.0f;
const float BaseHuge = 15.0f;
const float BaseOther = 8.0f;

} // namespace

CPort::CPort(std::string name, int x, int y) : name(std::move(name)), x(x), y(y)
{
    dockingSpace = rand() % 5 + 1;
    dockingFee = rand() % 5 + 5;
    priceFactor = 1.0f;
    priceSmall = static_cast<int>(priceFactor * BaseSmall);
    priceLarge = static_cast<int>(priceFactor * BaseLarge);
    priceHuge = static_cast<int>(priceFactor * BaseHuge);
    priceOther = static_cast<int>(priceFactor * BaseOther);
}

CPort::~CPort()
{
    name.clear();
}
