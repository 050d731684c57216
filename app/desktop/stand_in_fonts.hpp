#pragma once
// The window names its fonts by families that Linux desktops seldom have. Left to itself,
// fontconfig stands in whatever sans the machine has, whose widths differ by a tenth or more,
// so the texts would fit their cells on one machine and be cut on another. The program picks
// the stand-ins itself instead: faces of nearly the named ones' widths that the setup
// installs, a true semibold face for the night theme's weight 600, and a monospace face for
// every fixed-width family. A named family that is installed is still used.

namespace kelvo {

// Registers the stand-ins with the font matching. Call it once the application object exists
// and before the first text is laid out: fonts already matched keep their face.
void use_stand_in_fonts();

} // namespace kelvo
