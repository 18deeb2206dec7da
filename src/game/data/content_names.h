#pragma once
// The names the game looks up in content: scene and prefab nodes, animator states, config keys and
// the entity types and sounds the code uses by number. The content validator checks the content
// against this list; game code looks content up by these names.

#include <array>
#include <string_view>

namespace ZorSpace::ContentNames {

// Nodes of the start scene.
inline constexpr std::string_view kGameEntry = "GameEntry";
/// The object that carries the game driver.
inline constexpr std::string_view kGameDriver = "Game";
/// The loading overlay: the object tagged this, or else named this; its text "LoadingText" below it.
inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kLoadingText = "LoadingText";
inline constexpr std::string_view kCameraRender = "CameraRender";
inline constexpr std::string_view kFadeCanvas = "FadeCanvas";
inline constexpr std::string_view kDeskView = "DeskView";
inline constexpr std::string_view kMainCameraTag = "MainCamera";

// Nodes of a level scene (found among the active objects of the loaded scenes).
inline constexpr std::string_view kBuilding = "Building";
inline constexpr std::string_view kNpcSurviveNode = "NpcSurviveNode";
inline constexpr std::string_view kEnv = "Env";
inline constexpr std::string_view kBossBirthplace = "Boss_birthplace";
inline constexpr std::string_view kNpcPath = "NpcPath";
inline constexpr std::string_view kPanelPath = "PanelPath";
/// A monster trigger's name is the level's monster number, 0 to this count - 1 (the level row's ids).
inline constexpr int kMonsterNumbers = 6;
/// The end trigger's smoke effects are its children 1 and 2.
inline constexpr int kEndChildren = 3;

// Nodes of the helicopter prefab.
inline constexpr std::string_view kTopPropeller = "Helicopter_2";
inline constexpr std::string_view kTailPropeller = "Helicopter_3";
inline constexpr std::string_view kGunner = "Gunner";
inline constexpr std::string_view kDesk = "Desk";
inline constexpr std::string_view kDeskGun1 = "Gun1";
inline constexpr std::string_view kDeskGun2 = "Gun2";
inline constexpr std::string_view kDeskGrids = "Grids";
inline constexpr std::string_view kDeskPoint = "DeskPoint";
inline constexpr std::array<std::string_view, 4> kDeskParts = {kDeskGun1, kDeskGun2, kDeskGrids, kDeskPoint};

// Nodes of a gun prefab.
inline constexpr std::string_view kGunArmPoint = "ArmPoint";
inline constexpr std::string_view kGunStutterer = "gun2_6";
inline constexpr std::string_view kGunClip = "gun2_4";
inline constexpr std::string_view kGunPointLight = "Point Light";
inline constexpr std::string_view kGunAnim = "GunAnim";
inline constexpr std::string_view kGunFireFlash = "FX_GunFire1";
inline constexpr std::string_view kGunRadePoint = "RadePoint";
inline constexpr std::array<std::string_view, 7> kGunParts = {
    kGunArmPoint, kGunStutterer, kGunClip, kGunPointLight, kGunAnim, kGunFireFlash, kGunRadePoint};
inline constexpr std::string_view kGunFirePrefix = "FirePoint";
/// The gun fires from up to this many muzzles, "FirePoint1" on.
inline constexpr int kGunFirePoints = 6;
inline constexpr std::string_view kGunSpinState = "Ani_Gatling";

// Nodes and states of the monsters (the states are character arrays, for the monster's own
// const char* state table).
inline constexpr std::string_view kMonsterPlaces = "PointRoot";
inline constexpr std::string_view kMonsterSlamPoint = "AttrackPos";
inline constexpr char kMonsterIdle[] = "Ani_Monster_Idle";
inline constexpr char kMonsterWalk[] = "Ani_Monster_walk";
inline constexpr char kMonsterAttack[] = "Ani_Monster_Attack";
inline constexpr char kMonsterDizzy[] = "Ani_Monster_Dizzy";
inline constexpr char kMonsterCollide[] = "Ani_Monster_Collide";
inline constexpr std::array<std::string_view, 5> kMonsterStates = {kMonsterIdle, kMonsterWalk, kMonsterAttack,
                                                                   kMonsterDizzy, kMonsterCollide};

// States of the survivors (the corpse has only the fall), character arrays as the monsters' are.
inline constexpr char kSurvivorDance[] = "Ani_People_Dance";
inline constexpr char kSurvivorRun[] = "Ani_PeopleRun";
inline constexpr char kSurvivorRunOther[] = "Ani_PeopleRun1";
inline constexpr char kSurvivorJump[] = "Ani_People_Jump";
inline constexpr char kSurvivorFall[] = "Ani_People_fallflat";
inline constexpr char kSurvivorRunBack[] = "Ani_People_runback";
inline constexpr char kSurvivorIdle[] = "Ani_PeopleIdle1";
inline constexpr std::array<std::string_view, 7> kSurvivorStates = {
    kSurvivorDance, kSurvivorRun,     kSurvivorRunOther, kSurvivorJump,
    kSurvivorFall,  kSurvivorRunBack, kSurvivorIdle};
inline constexpr std::string_view kCorpseState = kSurvivorFall;

// Configuration keys.
inline constexpr std::string_view kMaxLevelCount = "MaxLevelCount";
inline constexpr std::string_view kGunnerId = "Game.GunnerID";
inline constexpr std::string_view kNpcStart = "Game.NPCStart";
inline constexpr std::string_view kShowBullet = "Game.ShowBullet";
inline constexpr std::string_view kSpeedFirePoint = "Gun.SpeedFirePoint";

// Dictionary keys the code fills in (form labels name their own keys).
inline constexpr std::string_view kHomeLevelKey = "Home.Level";
inline constexpr std::string_view kHomeGunSpeedKey = "Home.GunSpeed";

// Entity types the code shows by number.
inline constexpr int kMonsterGroupEntity = 20000;
inline constexpr int kSurvivorGroupEntity = 30000;
inline constexpr int kSurvivorEntity = 30001;
inline constexpr int kCorpseEntity = 30002;
inline constexpr int kPlaneEntity = 60001;
inline constexpr int kBulletEntity = 50001;
// Effects the code shows by number.
inline constexpr int kBulletHitEffect = 80002;
inline constexpr int kBuildingDustEffect = 80003;
inline constexpr int kDeskGunSuccessEffect = 80005;
inline constexpr int kBuildingDebrisEffect = 80006;
inline constexpr int kSurvivorLandEffect = 80007;
inline constexpr int kSurvivorRescueEffect = 80008;
inline constexpr int kMonsterBirthEffect = 80012;
inline constexpr int kSurvivorDeathEffect = 80013;
inline constexpr int kMonsterHitEffect = 80014;
inline constexpr int kMonsterHeartHitEffect = 80015;
inline constexpr int kMonsterSlamEffect = 80016;
inline constexpr int kMonsterPartFallEffect = 80017;
inline constexpr std::array<int, 12> kEffectEntities = {
    kBulletHitEffect,    kBuildingDustEffect,    kDeskGunSuccessEffect, kBuildingDebrisEffect,
    kSurvivorLandEffect, kSurvivorRescueEffect,  kMonsterBirthEffect,   kSurvivorDeathEffect,
    kMonsterHitEffect,   kMonsterHeartHitEffect, kMonsterSlamEffect,    kMonsterPartFallEffect};

// Sound and Music rows the code plays by number.
inline constexpr int kBodyHitSound = 1001;
inline constexpr int kGunFireSound = 1002;
inline constexpr int kHelicopterMusic = 1003;

}  // namespace ZorSpace::ContentNames
