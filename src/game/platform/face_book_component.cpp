/*
 * Starts the social SDK when the content flag allows it and logs what the SDK reports back.
 */
#include "game/platform/face_book_component.h"

#include "framework/log.h"
#include "game/platform/social_sdk.h"

namespace ZorSpace {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void FaceBookComponent::Init() {
    if (!UseFaceBookSDK)
        return;
    // OnInitComplete runs before this call returns. Both callbacks are static, so the SDK holds no
    // pointer to this component.
    SocialSdk::Init(&FaceBookComponent::OnInitComplete, &FaceBookComponent::OnGameShown);
}

void FaceBookComponent::OnInitComplete() {
    framework::Log::Info("OnInitCompleteCalled IsLoggedIn='{0}' IsInitialized='{1}'",
                         TrueFalse(SocialSdk::IsLoggedIn()), TrueFalse(SocialSdk::IsInitialized()));
}

void FaceBookComponent::OnGameShown(bool isGameShown) {
    framework::Log::Info("Is game shown: {0}", TrueFalse(isGameShown));
}

}  // namespace ZorSpace
