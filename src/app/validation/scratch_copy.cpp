#include "app/validation/scratch_copy.h"

#include <nlohmann/json.hpp>

#include "app/validation/log_collector.h"
#include "app/validation/validation_context.h"
#include "engine/core/content_root.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace app::validation {

ScratchCopy::ScratchCopy(ValidationContext& context, const std::string& file) : context_(context) {
    scene_ = &context.world.CreateScene("(check)");
    std::vector<std::string> logged;
    try {
        LogCollector log;
        const nlohmann::json& doc = context.loader.Document(file);
        if (doc.is_object() && doc.contains("roots"))
            context.loader.LoadInto(file, *scene_);
        else
            context.loader.Instantiate(file, context.world, nullptr, scene_);
        loaded_ = true;
        logged = log.messages();
    } catch (const engine::ContentError& e) {
        if (!context.report.LoadFailed(file))
            context.report.FaultText(file, e.what());
    }
    ReportLoadLog(context, file, logged);
}

ScratchCopy::~ScratchCopy() {
    context_.world.UnloadScene(*scene_);
    context_.world.FlushDestroyed();
}

const std::vector<engine::GameObject*>& ScratchCopy::roots() const {
    return scene_->roots();
}

engine::GameObject* ScratchCopy::root() const {
    return loaded_ && !scene_->roots().empty() ? scene_->roots().front() : nullptr;
}

}  // namespace app::validation
