// Fitting texts into the boxes that show them: shortening with "..." and breaking into lines.
#pragma once

#include <string>
#include <vector>

class CTextFont;

// The text as it is when it fits in `room` pixels; otherwise cut at the end, letter by letter, and ended with
// "..." so that the whole fits.
std::string Shortened(CTextFont* font, const std::string& text, int room);

// "NAME's turn - Turn N" within `room` pixels: the name is shortened with "..." before anything else, so the
// turn number always shows whole.
std::string TurnText(CTextFont* font, const std::string& name, int turn, int room);

// The text broken into at most `maxLines` lines of `room` pixels: at spaces where it can, inside a word too long
// for a line of its own, and with the last line shortened with "..." when the text needs more lines.
std::vector<std::string> WrapText(CTextFont* font, const std::string& text, int room, int maxLines);
