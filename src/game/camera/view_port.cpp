/*
 * Gives each view port a printable name, used by the rig's trace.
 */
#include "game/camera/view_port.h"

namespace ZorSpace {

const char* ViewPortName(ViewPort v) {
    // Indexed by the enum's value, so the order must match ViewPort: 5 gives "GameView". A new
    // value needs a name here and a higher bound below.
    static const char* const names[] = {"None",           "GunPlanView",   "PlanDoor",       "StartEndView",
                                        "HomeView",       "GameView",      "StartNpcView1",  "StartNpcView2",
                                        "StartNpcView3",  "StartNpcView4", "StartBossView1", "StartBossView2",
                                        "StartBossView3", "EndView",       "PlanAnimView",   "CustomView",
                                        "SurviveView"};
    int i = static_cast<int>(v);
    return i >= 0 && i <= 16 ? names[i] : "?";
}

}  // namespace ZorSpace
