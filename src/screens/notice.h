// Notices: a dialog over a black screen with a few lines of text and one button (the end of a game, a start that
// did not go through, a join under way).
#pragma once

#include <string>

class CButton;

// The button of a notice, in the dialog's lower middle: (W/2 - 50, H/2 + 60) to (W/2 + 50, H/2 + 90).
CButton NoticeButton(const char* caption);

// The dialog picture and the text in `Font`, from (W/2 - 160, H/2 - 90), broken into lines that stay inside the
// dialog (at most four; a longer text ends in "...").
void DrawNoticeText(const std::string& text);

// One frame of a notice: the dialog, the text and the button; true when the button was clicked or Enter was
// pressed afresh in this frame.
bool NoticeWidgets(const std::string& text, CButton& ok);

// Shows a notice with an OK button until OK or Enter (or the window's close button).
void ShowNotice(const std::string& text);
