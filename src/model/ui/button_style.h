#pragma once

// The look of push buttons across the program.

class QApplication;

namespace kestrin {

// Push buttons keep half a character of the font in use clear between their
// text and their frame on either side (the desktop style's own margin is a
// few fixed pixels, which a larger font fills to the frame). Owned by app;
// call once, after the application's style is set.
void InstallButtonMargins(QApplication& app);

} // namespace kestrin
