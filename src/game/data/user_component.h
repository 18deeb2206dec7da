#pragma once
// The player's progress between runs: keeps one UserSetting, reads it from the settings store once
// at Init and writes it back under "Setting.User" after every change, then fires
// UserDataChangedEvent.

#include <cstdint>

#include "game/data/user_setting.h"

namespace framework {
class ConfigManager;
class EventPool;
class SettingsStore;
}  // namespace framework

namespace ZorSpace {

class UserComponent {
public:
    UserComponent(framework::SettingsStore& settings, const framework::ConfigManager& config,
                  framework::EventPool& events);

    /// Reads "MaxLevelCount" and loads the record. Writes nothing: a first run keeps the new record
    /// in memory until the first save; a record not read whole gets a copy of the settings file
    /// set aside before that save replaces it.
    void Init();
    /// "MaxLevelCount" of the config; throws framework::Error naming the file when it is missing,
    /// not an integer or below 1.
    static int ReadMaxLevel(const framework::ConfigManager& config);
    bool Initialized() const { return m_Initialized; }

    /// The stored record, or a new one when there is none or it can not be read (with a warning;
    /// a stored text that is not the record's, or a value that is not a text at all, is left as it
    /// is until the next save replaces it). Does not save.
    UserSetting GetUser() const;

    int GetLevel() const { return userSetting.LevelIndex; }
    int GetUILevel() const { return userSetting.UILevelIndex; }
    /// Moves to the next level, back to level 1 after MaxLevel (and from a stored level below 1);
    /// the shown number keeps counting.
    void AddLevel();
    int GoldCount() const { return userSetting.GoldCount; }
    /// Adds a signed amount; the balance never goes below 0.
    void AddGold(int count);
    /// Spends `count` when the balance allows it; false (and nothing saved) otherwise.
    bool UseGold(int count);
    /// Saves the current record.
    void Cached();
    /// Replaces the record by a new one and stores it, without the change event.
    void Clear();

    const UserSetting& Data() const { return userSetting; }
    int MaxLevel() const { return m_MaxLevel; }

private:
    UserSetting ReadUser(bool& whole) const;
    void Save();
    void Store();
    bool CheckInitialized(const char* operation) const;

    framework::SettingsStore& m_Settings;
    const framework::ConfigManager& m_Config;
    framework::EventPool& m_Events;
    UserSetting userSetting;
    int m_MaxLevel = 0;
    bool m_Initialized = false;
};

}  // namespace ZorSpace
