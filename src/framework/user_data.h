#pragma once
// User data: what callers hand through the framework (entity records, the game mode, result
// arguments) and get back in hooks and events. Receivers test its type with UserDataAs<T>.

#include <memory>

namespace framework {

class UserData {
public:
    virtual ~UserData() = default;
};

using UserDataPtr = std::shared_ptr<UserData>;

/// A pointer to an object its owner keeps alive; no ownership is shared. For the long-lived
/// objects (the game mode) that pass themselves as user data and compare it with `this`.
inline UserDataPtr Borrow(UserData* object) {
    return UserDataPtr(UserDataPtr(), object);
}

/// The user data as a T, or nullptr when it is absent or of another type.
template <typename T>
T* UserDataAs(const UserDataPtr& data) {
    return dynamic_cast<T*>(data.get());
}

}  // namespace framework
