/*
 * Runs FormManager inside a whole framework, with forms described by JSON files in a temporary
 * content root. OpenUIForm hands back a serial id at once, and a later Frame creates the form or
 * fails. TestForm writes its lifecycle hooks to a shared list, while FormListener receives the
 * manager's events through the event pool, one frame after they were fired. Tests compare both
 * lists exactly, so the order of hooks and the frame of each event are part of what is checked.
 */
#include "framework/form_manager.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "fixture.h"
#include "framework/event_pool.h"
#include "framework/form_events.h"
#include "framework/form_text_labels.h"
#include "framework/localization.h"
#include "framework/ui_text_labels.h"

namespace framework {
namespace {

// Null outside a FormManagerTest, which is why TestForm::Note checks it before writing.
std::vector<std::string>* g_hooks = nullptr;
class TestForm;
// Runs inside every TestForm's OnOpen when set.
std::function<void(TestForm&)> g_onOpen;

class TestForm final : public FormLogic {
public:
    // These live on the component, so they carry over when a closed form's instance is reused:
    // after a second open, opens is 2 while inits stays 1.
    int inits = 0, opens = 0, updates = 0;
    UserDataPtr openedWith;
    void Note(const std::string& what) {
        if (g_hooks)
            g_hooks->push_back(gameObject()->name() + "." + what);
    }

protected:
    void OnInit(const UserDataPtr& u) override {
        FormLogic::OnInit(u);
        ++inits;
        Note("OnInit");
    }
    void OnOpen(const UserDataPtr& u) override {
        FormLogic::OnOpen(u);
        ++opens;
        openedWith = u;
        Note("OnOpen");
        // Called after the note, so a hook that closes forms from here leaves "OnOpen" ahead of
        // "OnClose" in the list.
        if (g_onOpen)
            g_onOpen(*this);
    }
    void OnClose(bool isShutdown, const UserDataPtr& u) override {
        // Noted before the base call, unlike in the other hooks, so the entry comes ahead of
        // anything the base does on closing.
        Note("OnClose");
        FormLogic::OnClose(isShutdown, u);
    }
    void OnPause() override {
        FormLogic::OnPause();
        Note("OnPause");
    }
    void OnResume() override {
        FormLogic::OnResume();
        Note("OnResume");
    }
    void OnUpdate(float e, float r) override {
        FormLogic::OnUpdate(e, r);
        // Counted instead of noted: an entry for each frame would break the tests that compare the
        // whole hook list.
        ++updates;
    }
};

// Stands in for the UI module's text label.
class TestLabel final : public engine::Component {
public:
    std::string text;
};

class TestLabels final : public FormTextLabels {
public:
    void ForEachLabel(engine::GameObject& root,
                      const std::function<void(engine::Component&)>& visit) const override {
        // The argument true includes inactive objects, which the "Hidden" label in Home.json
        // depends on.
        for (TestLabel* l : root.GetComponentsInChildren<TestLabel>(true))
            visit(*l);
    }
    std::string GetText(const engine::Component& label) const override {
        // The cast is unchecked and relies on ForEachLabel visiting nothing but TestLabel
        // components.
        return static_cast<const TestLabel&>(label).text;
    }
    void SetText(engine::Component& label, const std::string& text) const override {
        static_cast<TestLabel&>(label).text = text;
    }
};

// Carries no data; a test only checks that the same pointer arrives in OnOpen.
struct Args : UserData {};

// Prefixes each entry with the frame in which the event was delivered, not the one in which it was
// fired. "3 opened 1" means that form 1 opened in frame 2 and the listener heard of it in frame 3.
struct FormListener {
    std::vector<std::string> log;
    void OnOpened(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const OpenUIFormSuccessEventArgs&>(e);
        log.push_back(fmt::format("{} opened {}", engine::Time::frameCount, x.SerialId));
    }
    void OnFailed(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const OpenUIFormFailureEventArgs&>(e);
        log.push_back(fmt::format("{} failed {}: {}", engine::Time::frameCount, x.SerialId, x.ErrorMessage));
    }
    void OnClosed(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const CloseUIFormCompleteEventArgs&>(e);
        log.push_back(fmt::format("{} closed {}", engine::Time::frameCount, x.SerialId));
    }
};

class FormManagerTest : public testing_support::FrameworkTest {
protected:
    FormManagerTest() {
        g_hooks = &hooks;
        // The JSON below names components by these strings, so both types have to be registered
        // before a form is loaded.
        auto& registry = engine::ComponentRegistry::Instance();
        registry.Register<TestForm>("TestForm");
        registry.Register<TestLabel>(
            "TestLabel", [](TestLabel& l, engine::FieldReader& f) { l.text = f.String("text", ""); });
        // The children cover the cases of localisation on init: a known key, a known key on an
        // inactive object, a text that is no key, and an empty text.
        WriteContent("UI/Home.json", R"({"name": "Home", "components": [{"type": "TestForm"}], "children": [
            {"name": "Title", "components": [{"type": "TestLabel", "text": "Home.Title"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "TestLabel", "text": "Home.Hint"}]},
            {"name": "Plain", "components": [{"type": "TestLabel", "text": "not a key"}]},
            {"name": "Empty", "components": [{"type": "TestLabel", "text": ""}]}]})");
        WriteContent("UI/Dialog.json", R"({"name": "Dialog", "components": [{"type": "TestForm"}]})");
        WriteContent("UI/NoLogic.json", R"({"name": "NoLogic"})");
        Make();
        fw->localization().AddRawString("Home.Title", "Rotorwatch");
        fw->localization().AddRawString("Home.Hint", "Tap to start");
        fw->localization().AddRawString("", "never used");
        // The manager goes on using this object when later forms are initialised, so it is a
        // fixture member and not a local of the constructor.
        fw->forms().SetTextLabels(&labels);
        fw->forms().AddUIGroup("Default", 0);
        fw->forms().AddUIGroup("Top", 10);
        auto& ev = fw->events();
        ev.Subscribe(OpenUIFormSuccessEventArgs::EventId(), &listener, &FormListener::OnOpened);
        ev.Subscribe(OpenUIFormFailureEventArgs::EventId(), &listener, &FormListener::OnFailed);
        ev.Subscribe(CloseUIFormCompleteEventArgs::EventId(), &listener, &FormListener::OnClosed);
        // Uses up frame 1, so the first Frame in a test is frame 2, and events fired during it are
        // logged with a 3.
        Frame();
    }
    // The order matters. The callback goes first because it may capture the test. The framework
    // goes next, while labels, hooks and listener still exist: they are members of this class and
    // are gone by the time the base destructor runs. The hook list is detached last, so that forms
    // closed by the framework's shutdown can still write to it.
    ~FormManagerTest() override {
        g_onOpen = nullptr;
        fw.reset();
        g_hooks = nullptr;
    }
    FormManager& forms() { return fw->forms(); }
    // Gives null both for a serial with no form and for a form whose logic is not a TestForm.
    TestForm* Get(int serial) { return dynamic_cast<TestForm*>(forms().GetUIForm(serial)); }

    TestLabels labels;
    std::vector<std::string> hooks;
    FormListener listener;
};

TEST_F(FormManagerTest, OpensOnALaterFrameWithSerialIdsAndLocalisesLabelsOnInit) {
    auto args = std::make_shared<Args>();
    std::optional<int> home = forms().OpenUIForm("UI/Home.json", "Default", 50, false, args);
    ASSERT_EQ(home, 1);
    EXPECT_TRUE(forms().IsLoadingUIForm(1));
    EXPECT_TRUE(forms().IsLoadingUIForm("UI/Home.json"));
    // Loading and present are separate states: until the next Frame the serial is known to
    // IsLoadingUIForm only.
    EXPECT_FALSE(forms().HasUIForm(1));
    Frame();
    TestForm* form = Get(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->openedWith, args);
    EXPECT_EQ(form->SerialId(), 1);
    EXPECT_EQ(forms().GetUIForm("UI/Home.json"), form);
    EXPECT_EQ(forms().GetUIGroup("Default")->GetUIForm(1), form);
    EXPECT_EQ(forms().GetUIGroup("Top")->GetUIForm(1), nullptr);
    EXPECT_EQ(&form->CachedTransform(), &form->gameObject()->transform());
    EXPECT_EQ(form->gameObject()->scene(), &engine.world().persistentScene());
    // The form opened in the previous Frame, but its success event was queued there and needs this
    // one to be delivered.
    Frame();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 opened 1"}));

    auto text = [&](const char* node) {
        return form->transform().Find(node)->gameObject().GetComponent<TestLabel>()->text;
    };
    EXPECT_EQ(text("Title"), "Rotorwatch");
    EXPECT_EQ(text("Hidden"), "Tap to start") << "inactive labels are localised too";
    EXPECT_EQ(text("Plain"), "not a key") << "a text that is no key stays";
    EXPECT_EQ(text("Empty"), "") << "empty labels are skipped";

    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false), 2);
}

// The last argument says whether several copies of the same asset may exist. Serial ids here run
// 1, refused, refused, 2, refused for the unknown group, and then 3.
TEST_F(FormManagerTest, ASingleInstanceFormIsRefusedWhileLoadingOrOpen) {
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false, {}, false), 1);
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false, {}, false), std::nullopt)
        << "loading";
    Frame();
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false, {}, false), std::nullopt) << "open";
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false, {}, true), 2)
        << "several copies allowed";
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Nowhere", 50, false), std::nullopt);
    ASSERT_TRUE(forms().CloseUIForm(1));
    Frame();
    // Copy 2 uses the same asset, so it has to be closed as well before a single-instance open can
    // succeed.
    ASSERT_TRUE(forms().CloseUIForm(2));
    EXPECT_EQ(forms().OpenUIForm("UI/Dialog.json", "Default", 50, false, {}, false), 3)
        << "closed: allowed again (refused opens took no serial id)";
}

TEST_F(FormManagerTest, CloseReturnsTheInstanceToThePoolAndOnInitRunsOnce) {
    forms().OpenUIForm("UI/Dialog.json", "Default", 50, false);
    Frame();
    // The pointer can be used after the close because the instance is deactivated and kept for
    // reuse, not destroyed.
    engine::GameObject* go = Get(1)->gameObject();
    EXPECT_TRUE(forms().CloseUIForm(1));
    EXPECT_FALSE(forms().HasUIForm(1));
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(forms().CloseUIForm(1));
    forms().OpenUIForm("UI/Dialog.json", "Default", 50, false);
    Frame();
    TestForm* again = Get(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject(), go);
    EXPECT_EQ(again->inits, 1);
    EXPECT_EQ(again->opens, 2);
    Frame();
    // Form 1 opens in frame 2 and is closed before frame 3, so frame 3 delivers both of its events
    // and also opens form 2, whose own event follows in frame 4.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 opened 1", "3 closed 1", "4 opened 2"}));

    // Closing a loading form drops it: no open event, no hooks.
    forms().OpenUIForm("UI/Home.json", "Default", 50, false);
    // Drops the Dialog entries, so that an empty list proves the Home form ran no hook.
    hooks.clear();
    EXPECT_TRUE(forms().CloseUIForm(3));
    Frames(2);
    EXPECT_TRUE(hooks.empty());
    EXPECT_FALSE(forms().HasUIForm(3));
}

TEST_F(FormManagerTest, APauseCoveredFormPausesTheFormsBelowIt) {
    forms().OpenUIForm("UI/Home.json", "Default", 50, false);
    Frame();
    // The true asks for covered forms to be paused. Depth counts from 1 at the bottom of the
    // group, so Dialog gets 2 and Home 1.
    forms().OpenUIForm("UI/Dialog.json", "Default", 50, true);
    Frame();
    TestForm* home = Get(1);
    TestForm* dialog = Get(2);
    EXPECT_EQ(forms().GetUIGroup("Default")->CurrentForm(), dialog);
    EXPECT_EQ(dialog->DepthInUIGroup(), 2);
    EXPECT_EQ(home->DepthInUIGroup(), 1);
    EXPECT_FALSE(home->Visible()) << "paused";
    // Read after Home was paused, so any increase during the next Frame would be an update it
    // should not get.
    int homeUpdates = home->updates;
    Frame();
    EXPECT_EQ(home->updates, homeUpdates) << "a paused form gets no OnUpdate";
    EXPECT_GT(dialog->updates, 0);
    EXPECT_EQ(dialog->transform().GetSiblingIndex(), home->transform().GetSiblingIndex() + 1)
        << "top form drawn last";
    forms().CloseUIForm(2);
    // No Frame is run in between: closing the top form resumes the one below within the
    // CloseUIForm call itself.
    EXPECT_TRUE(home->Visible());
    EXPECT_EQ(hooks.back(), "Home.OnResume");
}

// Both opens still return a serial id, because the problem only shows when the asset is loaded.
// The caller learns of it from the failure event carrying that id: the first Frame fails the
// loads, the second delivers the events.
TEST_F(FormManagerTest, AFormThatCanNotBeMadeEndsInAFailureEvent) {
    EXPECT_EQ(forms().OpenUIForm("UI/NoLogic.json", "Default", 50, false), 1);
    EXPECT_EQ(forms().OpenUIForm("UI/Missing.json", "Default", 50, false), 2);
    Frames(2);
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "3 failed 1: UI form 'UI/NoLogic.json' has no form logic on its root.",
                                "3 failed 2: Asset 'UI/Missing.json' does not exist."}));
    EXPECT_FALSE(forms().IsLoadingUIForm(1));
    EXPECT_TRUE(forms().GetAllLoadedUIForms().empty());
}

TEST_F(FormManagerTest, TheDefaultLabelAccessLocalisesTheUiModulesTextLabels) {
    // Makes the type name "Text" known to the registry before the form that uses it is loaded.
    engine::RegisterUiComponents();
    // Written after the framework was made, which works because a form's file is not read until
    // the form is opened.
    WriteContent("UI/Result.json", R"({"name": "Result", "components": [{"type": "TestForm"}], "children": [
        {"name": "Title", "active": false, "components": [{"type": "Text", "text": "Home.Title"}]}]})");
    UiTextLabels uiLabels;
    // Replaces the TestLabels set by the fixture, so init now has to find real Text components,
    // here one on an inactive object.
    forms().SetTextLabels(&uiLabels);
    forms().OpenUIForm("UI/Result.json", "Default", 50, false);
    Frame();
    TestForm* form = Get(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->transform().Find("Title")->gameObject().GetComponent<engine::Text>()->text(),
              "Rotorwatch");
}

TEST_F(FormManagerTest, ClosingAllFormsAlsoDropsTheLoadingOnes) {
    forms().OpenUIForm("UI/Dialog.json", "Default", 50, false);
    Frame();
    ASSERT_TRUE(forms().HasUIForm(1));
    forms().OpenUIForm("UI/Home.json", "Default", 50, false);
    hooks.clear();
    forms().CloseAllUIForms();
    EXPECT_FALSE(forms().HasUIForm(1));
    EXPECT_FALSE(forms().IsLoadingUIForm(2));
    // Enough frames for Home to have opened if its request had survived. The dropped form also
    // causes no event, neither a close nor a failure.
    Frames(3);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Dialog.OnClose"})) << "the loading form never opens";
    EXPECT_FALSE(forms().HasUIForm(2));
    EXPECT_TRUE(forms().GetAllLoadedUIForms().empty());
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 opened 1", "3 closed 1"}));
}

// A result that closes every form from a hook, in the frame the in-game form is due, must not
// leave that form to open under the next one.
TEST_F(FormManagerTest, AHookClosingAllFormsDropsOpensDueInTheSameFrame) {
    forms().OpenUIForm("UI/Dialog.json", "Default", 60, false);
    forms().OpenUIForm("UI/Home.json", "Default", 50, false);
    // Both forms are due in frame 2. Dialog is handled first, and its OnOpen closes everything
    // while the manager is still working through the opens of that frame, so Home must be dropped
    // from work already under way.
    g_onOpen = [this](TestForm& form) {
        if (form.SerialId() == 1)
            forms().CloseAllUIForms();
    };
    Frames(3);
    EXPECT_FALSE(forms().HasUIForm(2));
    EXPECT_FALSE(forms().IsLoadingUIForm(2));
    EXPECT_EQ(hooks, (std::vector<std::string>{"Dialog.OnInit", "Dialog.OnOpen", "Dialog.OnClose"}));
    // The close event comes first because it is fired inside OnOpen, whereas the success event for
    // form 1 follows once that hook has returned.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 closed 1", "3 opened 1"}));
}

}  // namespace
}  // namespace framework
