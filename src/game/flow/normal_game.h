#pragma once
// The game mode: one level at a time, from its scene change through its entities and forms to the
// result and the next level.

#include "game/flow/game_base.h"

namespace ZorSpace {

class NormalGame final : public GameBase {
public:
    ZorSpace::GameMode GameMode() const override { return GameMode::Normal; }
    void Initialize(const GameStartArgs& args) override;
    void Start() override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Fail(std::shared_ptr<GameResultArgs> args) override;
    void Success(std::shared_ptr<GameResultArgs> args) override;
    void Complete(std::shared_ptr<GameResultArgs> args) override;
    void ShowPlayerGun() override;
    void Shutdown() override;

    void ShowMonster();
    void ShowNpcs();
    void ShowPlane();

    int HomeViewID = -1;
    int GameViewID = -1;
    int SuccessViewID = -1;
    int FailViewID = -1;

protected:
    void OnShowEntitySuccess(framework::EventSender sender,
                             const framework::ShowEntitySuccessEventArgs& e) override;

private:
    void OnLevelSceneReady();
    void OpenGameSuccessForm(std::shared_ptr<GameResultArgs> args);
    void OpenGameFailForm(std::shared_ptr<GameResultArgs> args);
    void CloseAllForm();
};

}  // namespace ZorSpace
