#include "game/flow/fade_flash.h"

#include "engine/core/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

void PlayFadeFlash(engine::Image* image) {
    if (!image)
        return;
    engine::Ref<engine::GameObject> object(image->gameObject());
    engine::Ref<engine::Image> ref(image);
    object->SetActive(true);
    auto get = [ref] { return ref ? ref->color.a : 0.0f; };
    auto set = [ref](float a) {
        if (ref)
            ref->color.a = a;
    };
    tween::MakeSequence()
        .Append(tween::To(*image, get, set, 1.0f, 0.1f))
        .AppendInterval(0.3f)
        .Append(tween::To(*image, get, set, 0.0f, 0.8f))
        .AppendCallback([object] {
            if (object)
                object->SetActive(false);
        });
}

void ClearFontGlyphs() {
    if (engine::Font* font = engine::Font::Get())
        font->ClearGlyphs();
}

}  // namespace ZorSpace
