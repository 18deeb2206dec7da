#pragma once
// An object that can break: Initialize cuts its mesh into pieces ahead of time and sets up its body;
// Demolish hides it and drops the pieces into the world, under one fragment root object, where they
// fall and fade away. The root may be destroyed at any time (it takes the pieces with it).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "libs/fracture/mesh_cutter.h"

namespace engine {
class GameObject;
}

namespace fracture {

/// Name of the object all pieces live under.
inline constexpr const char* kFragmentRootName = "FractureFragments";

/// How the unbroken object takes part in physics (its pieces always fall).
enum class SimulationType {
    Dynamic,    // a body that falls and is pushed
    Kinematic,  // a body that follows its transform
    Static,     // no body: a fixed collider
};

enum class FadeType {
    None,       // pieces stay until the fragment root goes
    ScaleDown,  // pieces shrink away over the fade time, then are removed
};

class Breakable : public engine::Component {
public:
    /// Initialize when the component starts.
    bool initializeAtStart = false;
    SimulationType simulationType = SimulationType::Dynamic;
    FadeType fadeType = FadeType::ScaleDown;
    /// Seconds from the break until the pieces are gone.
    float fadeTime = 5.0f;
    /// Pieces one demolition makes, and the most the object may ever break into.
    int amount = 5;
    int totalAmount = 20;

    /// Cuts the mesh (once) and gives the object its body and collider for the simulation type.
    void Initialize();
    bool initialized() const { return initialized_; }
    /// Breaks the object (once): hides its mesh and colliders and puts the pieces in the world.
    void Demolish();
    bool demolished() const { return demolished_; }

    /// The pieces made ahead of time.
    const std::vector<MeshPiece>& pieces() const { return pieces_; }
    /// The piece objects of the demolition (empty once they are gone).
    std::vector<engine::GameObject*> fragments() const;

    std::string TypeName() const override { return "Breakable"; }

protected:
    void Start() override;

private:
    engine::GameObject& FragmentRoot();

    bool initialized_ = false;
    bool demolished_ = false;
    std::vector<MeshPiece> pieces_;
    std::vector<engine::Ref<engine::GameObject>> fragments_;
};

/// Registers "Breakable" with the component registry (fields in docs/motion.md).
void RegisterFractureComponents();

}  // namespace fracture
