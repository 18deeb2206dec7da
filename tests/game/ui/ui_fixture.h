#pragma once
// UI test support: an engine with tweens, the framework on the shipped content with its form table,
// configuration and English dictionary, and GameEntry bound to it, so the real form files open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/register_ui_components.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"
#include "framework/event_pool.h"
#include "framework/form_manager.h"
#include "framework/framework.h"
#include "framework/localization.h"
#include "game/data/dr_ui_form.h"
#include "game/data/dr_ui_sound.h"
#include "game/game_entry.h"
#include "game/game_registry.h"
#include "game/ui/ui_extension.h"
#include "libs/tween/tween_manager.h"
#include "support/test_files_and_logs.h"

namespace ZorSpace::testing_ui {

class UiTest : public ::testing::Test {
protected:
    UiTest()
        : content(std::string(RW_SOURCE_DIR) + "/content"),
          loader(content, engine::ComponentRegistry::Instance()) {
        engine::ContentRoot::SetCurrent(&content);
        tween::Install(engine);
        engine::RegisterUiComponents();
        RegisterUiTypes();
        fw = std::make_unique<framework::Framework>(
            framework::FrameworkContext{engine.world(), content, loader, dir.path() / "save"});
        fw->HookInto(engine);
        EXPECT_TRUE(fw->LoadGroups());
        EXPECT_TRUE(fw->dataTables().LoadDataTable<DRUIForm>("UIForm"));
        EXPECT_TRUE(fw->dataTables().LoadDataTable<DRUISound>("UISound"));
        EXPECT_TRUE(fw->config().LoadConfig("DefaultConfig"));
        EXPECT_TRUE(fw->localization().LoadDictionary("Default"));
        GameEntry::Bind(*fw);
    }
    ~UiTest() override {
        fw.reset();
        GameEntry::Clear();
        engine::ContentRoot::SetCurrent(nullptr);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    /// Opens a form and runs frames until it is open; its logic as T (null when it did not open).
    template <typename T>
    T* Open(UIFormId id, framework::UserDataPtr userData = {}) {
        auto serial = UIExtension::OpenUIForm(GameEntry::UI, id, std::move(userData));
        if (!serial)
            return nullptr;
        for (int i = 0; i < 10 && !GameEntry::UI->HasUIForm(*serial); ++i)
            Frames(1);
        return dynamic_cast<T*>(GameEntry::UI->GetUIForm(*serial));
    }
    template <typename TEvent, typename... Args>
    void Fire(Args&&... args) {
        GameEntry::Event->Fire(nullptr, std::make_unique<TEvent>(std::forward<Args>(args)...));
    }

    ::testing_support::TempDir dir;
    ::testing_support::LogCapture log;
    engine::Engine engine;
    engine::ContentRoot content;
    engine::SceneLoader loader;
    std::unique_ptr<framework::Framework> fw;
};

}  // namespace ZorSpace::testing_ui
