#pragma once
// Registers the platform bridges' components under their type names, so content can place them
// and set their fields: "NativeComponent" (NomalVibartePat), "FaceBookComponent"
// (UseFaceBookSDK) and "ZorGameAnalytics" (no fields).

namespace ZorSpace {

void RegisterPlatformComponents();

}  // namespace ZorSpace
