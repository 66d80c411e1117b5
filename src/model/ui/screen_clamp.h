#pragma once

// Saved window positions brought back onto the primary screen.

namespace kestrin {

int ClampLeftToScreen(int left);
int ClampTopToScreen(int top);

} // namespace kestrin
