// The settings file: any content loads (or is moved aside), and what loaded saves and loads back.
#include <string>
#include <vector>

#include "framework/settings_store.h"
#include "fuzz_support.h"
#include "game/data/user_setting.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = (fuzz::QuietLogs(), fuzz::ScratchDir("settings"));
    std::error_code ec;
    // The folder outlives a single input, so files that an earlier one saved must go before this
    // one is written.
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path(), ec);
    fuzz::WriteFile(dir / framework::SettingsStore::kDefaultFileName, data, size);

    framework::SettingsStore store(dir);
    if (!store.Load())
        return 0;
    // Asks for every kind under each key, whatever is stored there; the answers are dropped, as
    // only a crash or an escaping exception matters.
    for (const char* key :
         {"Setting.User", "Setting.MusicVolume", "Setting.SoundVolume", "Setting.Language"}) {
        store.KindOf(key);
        store.GetBool(key);
        store.GetInt(key);
        store.GetFloat(key);
        if (std::optional<std::string> object = store.GetObject(key)) {
            std::vector<std::string> problems;
            ZorSpace::UserSetting::FromJson(*object, problems);
        }
    }
    // Taken before the marker is added, so it may differ from the later store.Count(). The
    // fallback of -1 below cannot pass for a real count.
    const int count = store.Count();
    store.SetInt("Fuzz.Count", count);
    if (!store.Save())
        fuzz::Broken("a loaded store that does not save");
    // A second store on the same folder has only the saved files to read from.
    framework::SettingsStore back(dir);
    if (!back.Load() || back.Count() != store.Count() || back.GetInt("Fuzz.Count", -1) != count)
        fuzz::Broken("a saved store that does not load back whole");
    return 0;
}
