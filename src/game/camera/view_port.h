/*
 * Defines the framings the camera rig can be asked for.
 */
#pragma once
// The camera rig's named view ports.

namespace ZorSpace {

// The values index the table in ViewPortName, so they must stay without gaps from 0 and change
// together with it.
enum class ViewPort {
    None = 0,
    GunPlanView = 1,
    PlanDoor = 2,
    StartEndView = 3,
    HomeView = 4,
    GameView = 5,
    StartNpcView1 = 6,
    StartNpcView2 = 7,
    StartNpcView3 = 8,
    StartNpcView4 = 9,
    StartBossView1 = 10,
    StartBossView2 = 11,
    StartBossView3 = 12,
    EndView = 13,
    PlanAnimView = 14,
    CustomView = 15,
    SurviveView = 16,
};

const char* ViewPortName(ViewPort v);

}  // namespace ZorSpace
