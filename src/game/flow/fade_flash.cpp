#include "game/flow/fade_flash.h"

#include "engine/core/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "libs/tween/tweens.h"
#include "libs/tween/ui_tweens.h"

namespace ZorSpace {

void PlayFadeFlash(engine::Image* image) {
    if (!image)
        return;
    engine::Ref<engine::GameObject> object(image->gameObject());
    object->SetActive(true);
    // A screen effect, on real time: the success form of a win by the last kill opens in slow motion.
    tween::MakeSequence()
        .Append(tween::Fade(*image, 1.0f, 0.1f))
        .AppendInterval(0.3f)
        .Append(tween::Fade(*image, 0.0f, 0.8f))
        .AppendCallback([object] {
            if (object)
                object->SetActive(false);
        })
        .SetUnscaled(true);
}

void ClearFontGlyphs() {
    if (engine::Font* font = engine::Font::Get())
        font->ClearGlyphs();
}

}  // namespace ZorSpace
