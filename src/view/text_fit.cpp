#include "view/text_fit.h"

#include "platform/text.h"

namespace {

bool Fits(CTextFont* font, const std::string& text, int room)
{
    return TextLength(font, text) <= room;
}

// The longest start of `word` that fits, at least one letter so that the breaking always gets on.
size_t FittingStart(CTextFont* font, const std::string& word, int room)
{
    size_t k = word.size();
    while (k > 1 && !Fits(font, word.substr(0, k), room))
        --k;
    return k;
}

} // namespace

std::string Shortened(CTextFont* font, const std::string& text, int room)
{
    if (!font || Fits(font, text, room))
        return text;
    std::string cut = text;
    while (!cut.empty() && !Fits(font, cut + "...", room))
        cut.pop_back();
    // A cut that would end in a space reads better without it.
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + "...";
}

std::string TurnText(CTextFont* font, const std::string& name, int turn, int room)
{
    const std::string rest = "'s turn - Turn " + std::to_string(turn);
    if (!font)
        return name + rest;
    const int nameRoom = room - TextLength(font, rest);
    return Shortened(font, name, nameRoom) + rest;
}

std::vector<std::string> WrapText(CTextFont* font, const std::string& text, int room, int maxLines)
{
    if (!font || maxLines < 1)
        return {text};
    std::vector<std::string> lines;
    std::vector<size_t> starts;   // where each line begins in `text`
    std::string line;
    size_t lineStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        size_t wordStart = at;
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Fits(font, joined, room)) {
            if (line.empty())
                lineStart = wordStart;
            line = joined;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            starts.push_back(lineStart);
        }
        // A word wider than a whole line is broken where the line is full.
        while (!Fits(font, word, room)) {
            const size_t k = FittingStart(font, word, room);
            lines.push_back(word.substr(0, k));
            starts.push_back(wordStart);
            word = word.substr(k);
            wordStart += k;
        }
        line = word;
        lineStart = wordStart;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
        starts.push_back(lineStart);
    }

    if (static_cast<int>(lines.size()) > maxLines) {
        // The last line that shows holds the rest of the text, shortened.
        const std::string rest = text.substr(starts[maxLines - 1]);
        lines.resize(maxLines);
        lines.back() = Shortened(font, rest, room);
    }
    return lines;
}
