/*
 * Logs the hook calls of a component as "name.Hook" lines in a list owned by the test, which can
 * then compare the order across several objects.
 */
#pragma once
// A component that writes every hook call into a shared list, for order tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::testing_support {

struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* log, std::string tag = {})
        : log_(log), tag_(std::move(tag)) {}
    // A tag replaces the object's name, which tells apart two recorders on one object.
    std::string Name() const { return tag_.empty() ? gameObject()->name() : tag_; }
    void Note(const std::string& hook) { log_->push_back(Name() + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordFrames)
            Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames)
            Note("LateUpdate");
    }
    void FixedUpdate() override {
        if (recordFrames)
            Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Off by default, so that tests of lifecycle order are not filled with lines from each frame.
    bool recordFrames = false;
    // Not owned, and it must outlive the component: OnDisable and OnDestroy still write to it.
    std::vector<std::string>* log_;
    std::string tag_;
};

}  // namespace engine::testing_support
