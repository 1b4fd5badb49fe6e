#include "screens/notice.h"

#include <vector>

#include "platform/text.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/text_fit.h"

namespace {

constexpr int NoticeTextWidth = 320;
constexpr int NoticeLines = 4;

} // namespace

CButton NoticeButton(const char* caption)
{
    const int W = ScreenW();
    const int H = ScreenH();
    return CButton(W / 2 - 50, H / 2 + 60, W / 2 + 50, H / 2 + 90, makecol(191, 154, 99), makecol(151, 115, 60),
                   caption);
}

void DrawNoticeText(const std::string& text)
{
    const int W = ScreenW();
    const int H = ScreenH();
    if (BITMAP* bg = BMenuBG[0])
        masked_blit(bg, buffer, 0, 0, W / 2 - 200, H / 2 - 150, bg->w, bg->h);
    if (!Font)
        return;
    const int th = TextHeight(Font);
    const std::vector<std::string> lines = WrapText(Font, text, NoticeTextWidth, NoticeLines);
    for (size_t i = 0; i < lines.size(); ++i)
        TextDraw(buffer, Font, W / 2 - 160, H / 2 - 90 + static_cast<int>(i) * th, makecol(0, 0, 0), lines[i], true);
}

bool NoticeWidgets(const std::string& text, CButton& ok)
{
    // Asked every frame, so that an Enter still held from the screen before does not close the notice.
    const bool enter = KeyStroke(KEY_ENTER);
    DrawNoticeText(text);
    return ok.Draw() || enter;
}

void ShowNotice(const std::string& text)
{
    CButton ok = NoticeButton("OK");
    RunModal(GroundBlack, [&] { return NoticeWidgets(text, ok); });
    // The Enter that closed the notice must not reach a text field of the screen behind it.
    clear_keybuf();
}
