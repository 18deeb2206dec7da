// The survivor-position file, parsed as the resource manager parses it and read by the game.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/core/content_root.h"
#include "engine/core/scene_loader.h"
#include "fuzz_support.h"
#include "game/data/game_ai_utility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLogs(), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    try {
        doc = engine::ParseJsonText(text, "Npcs.json");
    } catch (const engine::ContentError&) {
        // Text that is refused ends the input here. The game's reader below runs outside the try,
        // so an exception from it reaches the fuzzer.
        return 0;
    }
    std::vector<engine::Vec3> positions = ZorSpace::GameAiUtility::ReadNpcPositions(doc, "Npcs.json");
    // An array of 3 may give at most 3 positions, and a document that is no array must give none.
    if (positions.size() > (doc.is_array() ? doc.size() : 0))
        fuzz::Broken("more positions than elements");
    return 0;
}
