/*
 * Exercises the components that stand between the game and the device or a social SDK. Nothing
 * real is called: a vibration shows up as a trace line, and SocialSdk answers at once through
 * callbacks that write to the log. The last test builds the same components from JSON fields
 * through the registry, the way content places them. The trace and SocialSdk are static, so the
 * fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../data/test_support.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "game/game_registry.h"
#include "game/platform/face_book_component.h"
#include "game/platform/native_component.h"
#include "game/platform/social_sdk.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {
namespace {

using testing_data::LogCapture;

// Returns the trace lines of one kind, in the order written. Lines of other kinds are skipped, but
// they still have to be valid JSON.
std::vector<nlohmann::json> TraceLines(const std::string& text, const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.value("kind", "") == kind)
            out.push_back(std::move(j));
    }
    return out;
}

class NativeBridge : public ::testing::Test {
protected:
    NativeBridge() {
        engine::Trace::OpenStream(&trace);
        SocialSdk::Reset();
        host = engine.world().CreateObject("GameEntry");
    }
    // Closes the trace while its stream member is still alive.
    ~NativeBridge() override {
        engine::Trace::Close();
        SocialSdk::Reset();
    }

    LogCapture log;
    std::ostringstream trace;
    engine::Engine engine;
    engine::GameObject* host = nullptr;
};

TEST_F(NativeBridge, AVibrationIsOneTraceLineWithPatternAndRepeat) {
    auto* native = host->AddComponent<NativeComponent>();
    // Takes no arguments: with nothing configured it sends pattern 50 and repeat -1, while Vibrate
    // passes on the values it is given.
    native->NomalVibarte();
    native->Vibrate(120, 2);
    const auto lines = TraceLines(trace.str(), "vibrate");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["pattern"], 50);
    EXPECT_EQ(lines[0]["repeat"], -1);
    EXPECT_EQ(lines[1]["pattern"], 120);
    EXPECT_EQ(lines[1]["repeat"], 2);
}

TEST_F(NativeBridge, TheSocialSdkCompletesAtOnceAndItsCallbacksLog) {
    auto* social = host->AddComponent<FaceBookComponent>();
    social->Init();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    // Compares the whole log right after Init, so the callback must have run inside that call and
    // written just this line. Being initialized does not mean being logged in.
    EXPECT_EQ(
        log.lines,
        (std::vector<std::string>{"info: OnInitCompleteCalled IsLoggedIn='False' IsInitialized='True'"}));
    SocialSdk::NotifyGameShown(false);
    EXPECT_TRUE(log.Contains("info: Is game shown: False"));
}

TEST_F(NativeBridge, WithTheSdkTurnedOffInitDoesNothing) {
    auto* social = host->AddComponent<FaceBookComponent>();
    // Must be set before Init, which is where the flag is looked at.
    social->UseFaceBookSDK = false;
    social->Init();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(NativeBridge, ContentPlacesTheBridgesAndSetsTheirFields) {
    // Fills the shared registry that Make looks type names up in.
    RegisterPlatformTypes();
    auto& registry = engine::ComponentRegistry::Instance();
    const nlohmann::json native = {{"NomalVibartePat", 80}};
    engine::FieldReader nativeFields(native, "Start.json", "/roots/0/components/0");
    auto made = registry.Make("NativeComponent", nativeFields);
    // Make returns a base pointer; the cast gives null if the name produced nothing or another
    // type, and the ASSERT stops before the static_cast below relies on it.
    ASSERT_NE(dynamic_cast<NativeComponent*>(made.get()), nullptr);
    // 80 differs from the 50 an unconfigured component sends, so it can only have come from the
    // JSON.
    EXPECT_EQ(static_cast<NativeComponent&>(*made).NomalVibartePat, 80);

    const nlohmann::json social = {{"UseFaceBookSDK", false}};
    engine::FieldReader socialFields(social, "Start.json", "/roots/0/components/1");
    auto face = registry.Make("FaceBookComponent", socialFields);
    ASSERT_NE(dynamic_cast<FaceBookComponent*>(face.get()), nullptr);
    EXPECT_FALSE(static_cast<FaceBookComponent&>(*face).UseFaceBookSDK);

    // The hub is made from an object with no fields at all.
    const nlohmann::json none = nlohmann::json::object();
    engine::FieldReader hubFields(none, "Start.json", "/roots/0/components/2");
    EXPECT_NE(dynamic_cast<ZorGameAnalytics*>(registry.Make("ZorGameAnalytics", hubFields).get()), nullptr);
}

}  // namespace
}  // namespace ZorSpace
