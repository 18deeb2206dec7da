#pragma once
// Level-flow helpers that touch the screen: the black flash and the font glyph clearing.

namespace engine {
class Image;
}

namespace ZorSpace {

/// Shows `image`, fades its alpha to 1 over 0.1 s, waits 0.3 s, fades it to 0 over 0.8 s, hides it;
/// seconds of real time, whatever the game speed.
void PlayFadeFlash(engine::Image* image);
/// Drops the generated glyphs of the forms' main font (and its fallbacks), keeping the atlas size.
void ClearFontGlyphs();

}  // namespace ZorSpace
