// The VGA services beyond the text console: detection, blink or bright
// background, the retrace wait, the palette (DAC registers 0..63) and its
// fades, and the standard-font restore.
//
// Everything but detectvga, blinkoff, blinkon and resetfont does nothing
// while vgaefekty is clear ("-novga", or no programmable colours).
#pragma once

#include <array>
#include <cstdint>

namespace ratolin {

inline constexpr int kPaletaSize = 192;  // registers 0..63, 6-bit R, G, B each
inline constexpr int kFadeSteps = 69;    // 63 to reach the end, and a few writes more

extern std::uint8_t vgaefekty;
extern std::array<std::uint8_t, kPaletaSize> paleta;      // as last written to the DAC
extern std::array<std::uint8_t, kPaletaSize> paletasave;  // the DAC at start-up

int detectvga();  // 0, or -1 with "adaptér není VGA kompatibilní"
void blinkoff();  // attribute bit 7: bright background
void blinkon();   // attribute bit 7: blinking
void waitretrace();  // until the next frame starts
void readdac();      // DAC -> paleta
void writedac();     // paleta -> DAC
void savedac();      // DAC -> paleta -> paletasave
void restoredac();   // paletasave -> paleta -> DAC
void fadeout(std::uint16_t pause_ms);  // paleta to black
void fadein(std::uint16_t pause_ms);   // paleta up to paletasave
// The standard character set back, with the screen, cursor position, window
// and attribute kept; clears cestina. The mode set itself leaves blinking on
// and the normal cursor shape, as the BIOS does.
void resetfont();

// No effects and both palettes black, as at start (tests).
void reset_vga();

}  // namespace ratolin
