/*
 * Ties each object's lifetime to a slot in the shared handle table, which hands freed slots out
 * again, last freed first.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() {
    handleIndex_ = HandleTable::Acquire(this, handleGeneration_);
}

Object::~Object() {
    InvalidateHandle();
}

void Object::InvalidateHandle() {
    // Index 0 marks a handle already given up, so an early call followed by the destructor frees
    // the slot once.
    if (handleIndex_ == 0)
        return;
    HandleTable::Release(handleIndex_);
    handleIndex_ = 0;
}

std::uint32_t HandleTable::Acquire(Object* object, std::uint32_t& generation) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    HandleSlot& s = slots_[index];
    s.object = object;
    generation = s.generation;
    return index;
}

void HandleTable::Release(std::uint32_t index) {
    HandleSlot& s = slots_[index];
    s.object = nullptr;
    // A handle to slot 5 at generation 0 fails once the slot is reused at generation 1.
    ++s.generation;
    free_.push_back(index);
}

}  // namespace engine
