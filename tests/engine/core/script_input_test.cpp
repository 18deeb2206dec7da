/*
 * Parses small JSON scripts of timed key, finger, tap and quit actions, plays them and checks what
 * arrives in the static Input state. A script is parsed once, given a locator that turns tap names
 * into points, and then polled with the time of each frame. Bad scripts and unreadable paths must
 * end in a ContentError whose text starts with the source, followed by the line for a bad script.
 */
#include "engine/core/script_input.h"

#include <gtest/gtest.h>

#include "engine/core/content_root.h"

namespace engine {
namespace {

TEST(ScriptInput, DrivesKeysFingersAndTaps) {
    // Input is shared by the whole process, so keys or fingers left by another test have to go
    // first.
    Input::Reset();
    ScriptInput s = ScriptInput::Parse(R"([
        {"t": 0.0, "key": "N"},
        {"t": 0.1, "finger": "down", "x": 10, "y": 20},
        {"t": 0.2, "finger": "move", "x": 15, "y": 25},
        {"t": 0.3, "finger": "up"},
        {"t": 0.4, "finger": "down", "id": 2, "x": 5, "y": 5},
        {"t": 0.5, "tap": "Start"},
        {"t": 0.6, "tap": "Missing"},
        {"t": 0.7, "quit": true}
    ])",
                                       "s.json");
    // An empty result means that no node has this name; the script carries on after such a tap.
    s.SetNodeLocator([](std::string_view name) -> std::optional<Vec2> {
        if (name == "Start")
            return Vec2(100, 200);
        return std::nullopt;
    });
    // BeginFrame has to come before Poll: downs and ups count for a single frame, and those of the
    // last frame must be over before new ones arrive.
    auto frame = [&](double t) {
        Input::BeginFrame();
        s.Poll(t);
    };
    frame(0.0);
    EXPECT_TRUE(Input::GetKeyDown(Key::N));
    // No action falls at this time. The key pressed at 0.0 is let go by itself at the next poll.
    frame(0.05);
    EXPECT_TRUE(Input::GetKeyUp(Key::N));
    frame(0.1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    frame(0.2);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(15, 25));
    frame(0.3);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(15, 25));  // up where it was
    frame(0.4);
    ASSERT_EQ(Input::touchCount(), 1);
    // The id given in the script is passed on as the finger's id.
    EXPECT_EQ(Input::touches()[0].fingerId, 2);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    frame(0.5);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    frame(0.6);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));  // the tap released; the missing node changed nothing
    EXPECT_FALSE(s.QuitRequested());
    frame(0.7);
    EXPECT_TRUE(s.QuitRequested());
}

TEST(ScriptInput, RefusesBadScriptsWithTheLine) {
    // expect is a part of the message that has to appear, not the whole text.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"[\n {\"t\": 1, \"key\": \"N\"},\n {\"t\": 2, \"key\": \"NotAKey\"}\n]",
         "s.json:3: action 1: unknown key"},
        {"[\n {\"t\": 1, \"finger\": \"down\"}\n]", "s.json:2: action 0: a finger down or move needs"},
        {"[\n {\"t\": 2, \"quit\": true},\n\n {\"t\": 1, \"quit\": true}\n]",
         "s.json:4: action 1: actions must be in time order"},
        {"[\n {\"t\": 1, \"tap\": \"A\", \"key\": \"N\"}\n]",
         "s.json:2: action 0: an action has exactly one"},
        {"[\n {\"t\": 1, \"jump\": 3}\n]", "s.json:2: action 0: unknown field \"jump\""},
        {"[\n {\"t\": 1,, \"quit\": true}\n]", "s.json:2:"},
        {"{\"t\": 1}", "s.json:1: a script is a JSON array"},
        {"[\n {\"t\": 1, \"quit\": true},\n {\"t\": 2, \"key\": \"N\",\n  \"key\": \"M\"}\n]",
         "s.json:3: action 1: \"key\" is given twice"},
        {"[\n {\"t\": 1, \"t\": 0, \"quit\": true}\n]", "s.json:2: action 0: \"t\" is given twice"},
        {"[\n {\"t\": 1, \"finger\": \"down\", \"id\": 4294967296, \"x\": 1, \"y\": 1}\n]",
         "s.json:2: action 0: \"id\" must be a touch number"},
        {"[\n {\"t\": 1, \"finger\": \"down\", \"id\": 2147483648, \"x\": 1, \"y\": 1}\n]",
         "s.json:2: action 0: \"id\" must be a touch number"},
        {"[\n {\"t\": 1e400, \"quit\": true}\n]", "s.json:2: a number too large"},
        {"[\n {\"t\": 1, \"finger\": \"down\", \"x\": 1e39, \"y\": 1}\n]",
         "s.json:2: action 0: \"x\" must be"},
        {"[\n {\"t\": 1, \"key\": \"N\",\n \"hold\": 1e999}\n]", "s.json:3: a number too large"},
    };
    // Lines count from 1 and actions from 0. A repeated field is reported at the line where its
    // action starts, an oversized number at its own line. The ids tried are 2^32 and 2^31, the
    // latter one past a 32-bit int; 1e39 fits a double but not a float, and 1e400 fits neither.
    for (const Case& c : cases) {
        try {
            ScriptInput::Parse(c.text, "s.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptInput, LoadsOnlyARegularFile) {
    const std::string missing = ::testing::TempDir() + "rw_no_such_script.json";
    // A missing file, a device that never runs out of bytes, and a directory.
    for (const std::string& path : {missing, std::string("/dev/zero"), ::testing::TempDir()}) {
        try {
            ScriptInput::Load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the start, so the message has
            // to begin with the path.
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
