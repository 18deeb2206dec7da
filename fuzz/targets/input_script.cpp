// An input script: refused with a ContentError, or a script that plays to its end.
#include <string>

#include "engine/core/content_root.h"
#include "engine/core/script_input.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLogs(), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::ScriptInput script = engine::ScriptInput::Parse(text, "Fuzz.json");
        // Names of even length are found and odd ones are not, so a script can meet both answers:
        // "Fire" has a place, "Aim" has none.
        script.SetNodeLocator([](std::string_view node) -> std::optional<engine::Vec2> {
            if (node.size() % 2 == 0)
                return engine::Vec2(10.0f, 20.0f);
            return std::nullopt;
        });
        script.SetObserver([](const std::string&) {});
        // The times climb far past ordinary ones, and the repeated last value polls once more with
        // no time gone by.
        for (double t : {0.0, 1.0, 60.0, 1e9, 1e300, 1e300})
            script.Poll(t);
        if (!script.Finished())
            fuzz::Broken("a script still running after every action's time");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
