#pragma once
// Reads a content object's fields with errors that name the file and the JSON path, and catches
// fields nobody read (a misspelt field is an error, not a silent default).

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class FieldReader;

/// Takes the reference fields of a load (or a copy) and fills them once every object is in place.
class ReferenceSink {
public:
    /// Gets the named object (null for none) and returns "" or why the object does not fit the field.
    using Assign = std::function<std::string(GameObject*)>;
    virtual ~ReferenceSink() = default;
    /// `path` is the field's text; `reader` and `key` name the field in messages.
    virtual void Bind(const FieldReader& reader, std::string_view key, std::string path, Assign assign) = 0;
};

/// A file name that readers refer to instead of copying it; the string must outlive them.
struct FileName {
    const std::string& name;
};

/// A reader's JSON path given as a step below another reader's ("/children/2" below the node's own),
/// made only when something asks for it (a message, mostly): a load reads thousands of objects and
/// names a few. Without a parent the step is the whole path ("/roots/0"; "" with no segment). The
/// parent must outlive the reader.
struct PathStep {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    const FieldReader* parent = nullptr;
    std::string_view segment;
    std::size_t index = kNoIndex;

    bool pending() const { return parent || !segment.empty() || index != kNoIndex; }
    std::string Make() const;
};

class FieldReader {
public:
    /// `object` must outlive the reader. `file` and `path` only name the place in messages.
    FieldReader(const nlohmann::json& object, std::string file, std::string path);
    /// The same over a file name kept by the caller (a load makes a reader per node and component of
    /// one file); the readers of its nested objects refer to it too.
    FieldReader(const nlohmann::json& object, FileName file, std::string path);
    /// The same with the path made when first asked for.
    FieldReader(const nlohmann::json& object, FileName file, PathStep path);
    /// A moved reader keeps counting where it counted: into itself, or into the reader it is nested in.
    FieldReader(FieldReader&& other) noexcept;
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    const std::string& file() const { return *file_; }
    const std::string& path() const {
        if (step_.pending())
            MakePath();
        return path_;
    }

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
    /// A field naming another object of the same file by a path of names: in a scene the first name is
    /// one of its roots ("Canvas/Bar/Marker"); in a prefab the path starts below its root, and "." is the
    /// root itself. `target` (a member of the component being read) is set once the whole scene or
    /// prefab is in place, before any Awake; a path that names nothing is a content error.
    void Reference(std::string_view key, Ref<GameObject>& target);
    /// The same for a component of the named object; an object without one is a content error.
    template <typename T>
    void Reference(std::string_view key, Ref<T>& target) {
        BindPath(key, [&target](GameObject* go) -> std::string {
            T* c = go ? go->GetComponent<T>() : nullptr;
            if (go && !c)
                return "'" + go->name() + "' has no component of the type this field takes";
            target = Ref<T>(c);
            return {};
        });
    }
    /// The same, handing the object (null for an empty path) to `set`, which may keep it in any form
    /// (a transform handle, say) in the component being read.
    void Reference(std::string_view key, std::function<void(GameObject*)> set);
    /// An array of paths, each as in Reference.
    void References(std::string_view key, std::vector<Ref<GameObject>>& targets);
    /// Where reference fields go; `base` is the path of the component the fields belong to.
    void SetReferenceSink(ReferenceSink* sink, std::string_view base);
    /// The same for the fields of this reader's own object (the component is the object read).
    void SetReferenceSink(ReferenceSink* sink);
    /// The path of a field below the component's own path ("/template", "/markers/1").
    std::string FieldPath(std::string_view key) const;
    /// How many object paths this reader, and the readers of its nested objects, handed to the sink.
    std::size_t boundReferences() const { return *bound_; }

    /// The object being read.
    const nlohmann::json& object() const { return object_; }
    /// The raw value (marks it read); null json when absent.
    const nlohmann::json& Raw(std::string_view key);
    /// A reader for a nested object field.
    FieldReader Child(std::string_view key);

    /// Marks a key read without reading it.
    void Skip(std::string_view key);
    /// The same for a member already found in the object: `key` is that member's own key, as the
    /// object holds it (a key equal to it held elsewhere marks nothing).
    void SkipMember(const std::string& key) { NoteRead(&key); }
    /// Tells the reader that `key` (the object's own key string) names `value` in the object, as a
    /// caller that walked the members knows: the next read of that key needs no search.
    void Hint(const std::string& key, const nlohmann::json& value) const {
        lastName_ = &key;
        lastValue_ = &value;
    }
    /// Throws ContentError naming the first field that was never read.
    void Finish() const;
    /// Throws ContentError at `key` with `message`.
    [[noreturn]] void Fail(std::string_view key, std::string_view message) const;

private:
    const nlohmann::json* Get(std::string_view key);
    void BindPath(std::string_view key, ReferenceSink::Assign assign);
    std::string Where(std::string_view key) const;

    void NoteRead(const std::string* key);
    // The member of `object_` named `key`, if there is one: the one the last Has found when it is that key.
    bool Find(std::string_view key, const std::string*& name, const nlohmann::json*& value) const;

    const nlohmann::json& object_;
    std::string ownFile_;  // empty when the file name is the caller's
    const std::string* file_;
    void MakePath() const;
    mutable std::string path_;
    mutable PathStep step_;  // the path still to be made, if any
    // The keys of `object_` that were read, by address: objects hold a few dozen fields at most, and
    // most a handful, noted without an allocation.
    static constexpr std::size_t kReadsInPlace = 16;
    std::array<const std::string*, kReadsInPlace> readInPlace_{};
    std::size_t readCount_ = 0;
    std::vector<const std::string*> readBeyond_;
    ReferenceSink* sink_ = nullptr;
    // Where the component's own part of the path starts; kWholePath: this reader's object is the
    // component, whose fields' paths start here.
    static constexpr size_t kWholePath = static_cast<size_t>(-1);
    size_t base_ = 0;
    // The member the last Has found: a read of a field mostly follows the check that it is there.
    mutable const std::string* lastName_ = nullptr;
    mutable const nlohmann::json* lastValue_ = nullptr;
    // Shared with the readers of nested objects (and copies), which count into the outermost one.
    std::size_t boundHere_ = 0;
    std::size_t* bound_ = &boundHere_;
};

}  // namespace engine
