#include "app/validation/log_collector.h"

namespace app::validation {

LogCollector::LogCollector() : level_(engine::Log::StderrLevel()) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning && level != engine::LogLevel::Off)
            messages_.emplace_back(text);
    });
}

LogCollector::~LogCollector() {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderrLevel(level_);
}

}  // namespace app::validation
