#pragma once
// Every event of the game, one class per file; include a single event's header where one is enough.

#include "game/flow/game_arm_evenet.h"
#include "game/flow/game_boss_hp_event.h"
#include "game/flow/game_change_scene_event.h"
#include "game/flow/game_hand_tips_event.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/gun_game_speed_event.h"
#include "game/flow/npc_survival_event.h"
#include "game/flow/success_game_event.h"
#include "game/flow/user_data_changed_event.h"
