/*
 * Keeps the player's record in memory and mirrors its changes to the settings store. Init must run
 * first, because the changing methods check for it and otherwise log an error and do nothing.
 * Level and gold changes go through Save, which stores the record and then fires the change event,
 * whereas Clear only stores.
 */
#include "game/data/user_component.h"

#include <fmt/format.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/config_manager.h"
#include "framework/error.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "framework/settings_store.h"
#include "game/data/constant.h"
#include "game/data/content_names.h"
#include "game/flow/game_events.h"

namespace ZorSpace {
namespace {

// Saturates at the 32-bit limits instead of wrapping, so sums are formed in 64 bits and narrowed
// here.
std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

UserComponent::UserComponent(framework::SettingsStore& settings, const framework::ConfigManager& config,
                             framework::EventPool& events)
    : m_Settings(settings), m_Config(config), m_Events(events) {}

int UserComponent::ReadMaxLevel(const framework::ConfigManager& config) {
    const std::string_view key = ContentNames::kMaxLevelCount;
    if (!config.HasConfig(key))
        throw framework::Error::Format("Config '{0}' is missing from {1}: the number of levels is needed.",
                                       key, config.FileOf(key));
    const int count = config.GetInt(key);
    if (count < 1)
        throw framework::Error::Format("Config '{0}' in {1} is {2}: there must be at least one level.", key,
                                       config.FileOf(key), count);
    return count;
}

void UserComponent::Init() {
    // Comes first because it can throw: the record is then not read and the component stays
    // uninitialized.
    m_MaxLevel = ReadMaxLevel(m_Config);
    bool whole = true;
    userSetting = ReadUser(whole);
    if (!whole) {
        m_Settings.KeepCopyBeforeNextSave(fmt::format(
            "'{0}' was not read whole and the next save replaces it", Constant::Setting::UserSetting));
    }
    m_Initialized = true;
}

// Reads the store afresh rather than returning the record in memory, and drops the whole flag, so
// no backup copy is requested from here.
UserSetting UserComponent::GetUser() const {
    bool whole = true;
    return ReadUser(whole);
}

// Sets `whole` to false when anything stored was unreadable; the returned record is usable either
// way.
UserSetting UserComponent::ReadUser(bool& whole) const {
    const char* key = Constant::Setting::UserSetting;
    std::vector<std::string> problems;
    UserSetting record;
    // A key that exists without giving a text holds another kind of value, which is a problem. An
    // absent key is an ordinary first run: no problem is noted and `whole` stays true.
    if (std::optional<std::string> text = m_Settings.GetObject(key))
        record = UserSetting::FromJson(*text, problems);
    else if (m_Settings.HasSetting(key))
        problems.push_back(fmt::format("it holds {0}, not the record's JSON text", m_Settings.KindOf(key)));
    whole = problems.empty();
    if (!problems.empty()) {
        framework::Log::Warning(
            "Setting '{0}' is not read whole ({1}); using new-player values for what is unreadable.", key,
            fmt::join(problems, "; "));
    }
    return record;
}

void UserComponent::AddLevel() {
    if (!CheckInitialized("AddLevel"))
        return;
    // Widened before adding, so the largest stored level can't overflow. With 10 levels, 9 goes to
    // 10, and 10 gives 11, which wraps to 1.
    const std::int64_t next = static_cast<std::int64_t>(userSetting.LevelIndex) + 1;
    // A stored level of 0 or below (a hand-edited save) goes on from level 1, as it is played.
    userSetting.LevelIndex = next > m_MaxLevel || next < 1 ? 1 : static_cast<std::int32_t>(next);
    userSetting.UILevelIndex = ClampToInt32(static_cast<std::int64_t>(userSetting.UILevelIndex) + 1);
    Save();
}

void UserComponent::AddGold(int count) {
    if (!CheckInitialized("AddGold"))
        return;
    const std::int64_t sum = static_cast<std::int64_t>(userSetting.GoldCount) + count;
    // Removing 50 from a balance of 30 gives -20, which is stored as 0.
    userSetting.GoldCount = sum < 0 ? 0 : ClampToInt32(sum);
    Save();
}

bool UserComponent::UseGold(int count) {
    if (!CheckInitialized("UseGold"))
        return false;
    // Subtracts in 64 bits, so a large negative count can't overflow; spending the exact balance
    // is allowed. The negation below needs its special case because the smallest int has no
    // positive counterpart.
    if (static_cast<std::int64_t>(userSetting.GoldCount) - count < 0)
        return false;
    // Spending a negative amount adds gold, as AddGold(-count) does.
    AddGold(count == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -count);
    return true;
}

void UserComponent::Cached() {
    if (!CheckInitialized("Cached"))
        return;
    Save();
}

void UserComponent::Clear() {
    if (!CheckInitialized("Clear"))
        return;
    userSetting = UserSetting{};
    Store();
}

// Stores before firing, so a handler that reads the settings finds the new record.
void UserComponent::Save() {
    Store();
    m_Events.Fire(this, std::make_unique<UserDataChangedEvent>());
}

void UserComponent::Store() {
    // The framework writes the settings file at the end of the frame.
    m_Settings.SetObject(Constant::Setting::UserSetting, userSetting.ToJson());
}

bool UserComponent::CheckInitialized(const char* operation) const {
    if (m_Initialized)
        return true;
    // Saving the placeholder record would overwrite the stored progress.
    framework::Log::Error("UserComponent.{0} before Init is ignored.", operation);
    return false;
}

}  // namespace ZorSpace
