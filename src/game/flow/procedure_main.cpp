/*
 * Prepares the start scene and then drives the game every frame. OnEnter finds the loading
 * overlay, subscribes to the events, starts the platform and user components and last the game
 * driver. From then on OnGameChangeSceneEvent shows, updates or hides the overlay as a level scene
 * loads. The overlay's parts are kept as references that are checked at each use, so the game also
 * runs with no overlay or no label.
 */
#include "game/flow/procedure_main.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/log.h"
#include "framework/scene_events.h"
#include "game/data/game_ai_utility.h"
#include "game/data/user_component.h"
#include "game/flow/game.h"
#include "game/flow/game_base.h"
#include "game/flow/game_change_scene_event.h"
#include "game/game_entry.h"
#include "game/platform/face_book_component.h"

namespace ZorSpace {

void ProcedureMain::OnEnter(framework::ProcedureManager& owner) {
    ProcedureBase::OnEnter(owner);
    engine::World* world = engine::World::Current();
    engine::GameObject* overlay = world ? world->FindWithTag("Splash") : nullptr;
    if (!overlay && world) {
        // An overlay that lost its tag would stay up over the home form, taking every tap.
        overlay = world->Find("Splash");
        if (overlay)
            framework::Log::Warning(
                "The start scene's \"Splash\" is not tagged \"Splash\": it is used all the same.");
    }
    if (overlay) {
        auto* group = overlay->GetComponent<engine::CanvasGroup>();
        // The overlay's canvas group is optional in the scene: one is added when it is missing, so
        // splash is set whenever an overlay was found.
        if (!group)
            group = overlay->AddComponent<engine::CanvasGroup>();
        splash = engine::Ref<engine::CanvasGroup>(group);
        splashT = engine::Ref<engine::GameObject>(overlay);
        if (engine::Transform* label = overlay->transform().FindDeep("LoadingText")) {
            // A label object without a Text leaves the reference empty just as a missing label
            // does, so the one check below covers both.
            LoadingText = engine::Ref<engine::Text>(label->gameObject().GetComponent<engine::Text>());
        }
        if (!LoadingText)
            framework::Log::Warning(
                "The loading overlay has no \"LoadingText\" text: no load progress is shown.");
    } else {
        framework::Log::Error("The start scene has no object tagged \"Splash\": no loading overlay.");
    }
    // Subscribed before InitGame, so a scene change that the driver sets off finds its listener in
    // place.
    m_Events.Subscribe(this, &ProcedureMain::OnLoadSceneSuccess);
    m_Events.Subscribe(this, &ProcedureMain::OnGameChangeSceneEvent);
    if (GameEntry::FaceBook)
        GameEntry::FaceBook->Init();
    if (GameEntry::User)
        GameEntry::User->Init();
    Game::Instance()->InitGame();
    GameAiUtility::PreLoadAssest();
}

void ProcedureMain::OnUpdate(framework::ProcedureManager& owner, float elapseSeconds,
                             float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // With no game existing, the frame passes without a game update.
    if (Game* game = Game::Existing())
        game->UpdateGame(elapseSeconds, realElapseSeconds);
}

void ProcedureMain::OnLeave(framework::ProcedureManager& owner, bool isShutdown) {
    ProcedureBase::OnLeave(owner, isShutdown);
    m_Events.UnsubscribeAll();
}

// Empty on purpose: the overlay follows the game mode's GameChangeSceneEvent, not the scene loads.
void ProcedureMain::OnLoadSceneSuccess(framework::EventSender, const framework::LoadSceneSuccessEventArgs&) {}

void ProcedureMain::OnGameChangeSceneEvent(framework::EventSender, const GameChangeSceneEvent& ne) {
    engine::GameObject* overlay = splashT.Get();
    // Every event of an unfinished load turns the overlay on again, so the first one needs no
    // special case. The finishing event only hides it and leaves the last text in the label.
    if (!ne.m_Loaded) {
        if (engine::Text* label = LoadingText.Get())
            label->SetText("load progress " + FormatP2(ne.m_LoadProgress));
        if (overlay)
            overlay->SetActive(true);
    } else if (overlay) {
        overlay->SetActive(false);
    }
}

}  // namespace ZorSpace
