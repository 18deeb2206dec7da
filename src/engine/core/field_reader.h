#pragma once
// Reads a content object's fields with errors that name the file and the JSON path, and catches
// fields nobody read (a misspelt field is an error, not a silent default).

#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class FieldReader {
public:
    /// `object` must outlive the reader. `file` and `path` only name the place in messages.
    FieldReader(const nlohmann::json& object, std::string file, std::string path);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback);
    int Int(std::string_view key, int fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string fallback);
    Vec2 Vector2(std::string_view key, Vec2 fallback);
    Vec3 Vector3(std::string_view key, Vec3 fallback);
    Vec4 Vector4(std::string_view key, Vec4 fallback);
    /// Colour as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    Vec4 Color(std::string_view key, Vec4 fallback);
    std::vector<float> Floats(std::string_view key);
    std::vector<std::string> Strings(std::string_view key);
    std::vector<Vec3> Vector3s(std::string_view key);
    /// The raw value (marks it read); null json when absent.
    const nlohmann::json& Raw(std::string_view key);
    /// A reader for a nested object field.
    FieldReader Child(std::string_view key);

    /// Marks a key read without reading it.
    void Skip(std::string_view key);
    /// Throws ContentError naming the first field that was never read.
    void Finish() const;
    /// Throws ContentError at `key` with `message`.
    [[noreturn]] void Fail(std::string_view key, std::string_view message) const;

private:
    const nlohmann::json* Get(std::string_view key);
    std::string Where(std::string_view key) const;

    const nlohmann::json& object_;
    std::string file_;
    std::string path_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace engine
