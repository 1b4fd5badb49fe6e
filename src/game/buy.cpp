/*
 * Holds a shop offer's kind, price and icon rectangle.
 */
#include "game/buy.h"

CBuy::CBuy(EBuyType type, int x, int y, int width, int height)
    : type(type), price(0), x(x), y(y), width(width), height(height)
{
}

CBuy::~CBuy()
{
}
