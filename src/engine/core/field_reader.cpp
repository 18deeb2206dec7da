/*
 * Reads typed fields out of one JSON object and reports faults with the file and JSON path. The
 * typed readers go through Get, which finds the member and notes its key as read; Finish then
 * compares those notes with the object's members and throws for one left over. Child makes readers
 * for nested objects that share the parent's sink and reference counter. Object references are not
 * resolved here: their path text goes to the ReferenceSink with a callback that stores the result
 * later.
 */
#include "engine/core/field_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/content_root.h"
#include "engine/core/hex_digit.h"

namespace engine {

using nlohmann::json;

FieldReader::FieldReader(const json& object, std::string file, std::string path)
    : object_(object), ownFile_(std::move(file)), file_(&ownFile_), path_(std::move(path)) {
    if (!object_.is_object())
        throw ContentError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": expected an object");
}

FieldReader::FieldReader(const json& object, FileName file, std::string path)
    : object_(object), file_(&file.name), path_(std::move(path)) {
    if (!object_.is_object())
        throw ContentError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": expected an object");
}

// The parameter hides the path() method, hence this->. Calling path() in the condition also builds
// path_ from the step, so the branch after it can use path_ directly.
FieldReader::FieldReader(const json& object, FileName file, PathStep path)
    : object_(object), file_(&file.name), step_(path) {
    if (!object_.is_object())
        throw ContentError(*file_ + ": " + (this->path().empty() ? "/" : path_) + ": expected an object");
}

// A parent at "/roots/0" with segment "children" and index 2 gives "/roots/0/children/2". The
// parent's path() may in turn build its own pending step.
std::string PathStep::Make() const {
    std::string out = parent ? parent->path() : std::string();
    if (!segment.empty())
        out.append(1, '/').append(segment);
    if (index != kNoIndex) {
        // Room for the 20 digits of the largest 64-bit index; to_chars adds no terminator, so the
        // end pointer marks the length.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
        out.append(1, '/').append(digits, end);
    }
    return out;
}

// Clearing the step makes later path() calls return the stored string, and the parent is no longer
// consulted.
void FieldReader::MakePath() const {
    path_ = step_.Make();
    step_ = PathStep{};
}

// file_ and bound_ may point into the reader being moved from, so those two cases are redirected
// to this object's own members; pointers to something outside are copied as they are. Copying them
// blindly would leave them dangling once the old reader is gone. Nested readers already made from
// the old reader still count into it, so move before calling Child.
FieldReader::FieldReader(FieldReader&& other) noexcept
    : object_(other.object_),
      ownFile_(std::move(other.ownFile_)),
      file_(other.file_ == &other.ownFile_ ? &ownFile_ : other.file_),
      path_(std::move(other.path_)),
      step_(other.step_),
      readInPlace_(other.readInPlace_),
      readCount_(other.readCount_),
      readBeyond_(std::move(other.readBeyond_)),
      sink_(other.sink_),
      base_(other.base_),
      lastName_(other.lastName_),
      lastValue_(other.lastValue_),
      boundHere_(other.boundHere_),
      bound_(other.bound_ == &other.boundHere_ ? &boundHere_ : other.bound_) {}

std::string FieldReader::Where(std::string_view key) const {
    return *file_ + ": " + path() + "/" + std::string(key);
}

void FieldReader::Fail(std::string_view key, std::string_view message) const {
    throw ContentError(Where(key) + ": " + std::string(message));
}

// Gives back the address of the object's own key string, not of the caller's text, because reads
// are noted and checked by address. A key equal to the one remembered by Has or Hint skips the
// search.
bool FieldReader::Find(std::string_view key, const std::string*& name, const json*& value) const {
    if (lastName_ && *lastName_ == key) {
        name = lastName_;
        value = lastValue_;
        return true;
    }
    auto it = object_.find(key);
    if (it == object_.end())
        return false;
    name = &it.key();
    value = &*it;
    return true;
}

// Remembers the member for the next read but does not mark it read, so a field that is merely
// checked for still fails in Finish.
bool FieldReader::Has(std::string_view key) const {
    const std::string* name = nullptr;
    const json* value = nullptr;
    if (!Find(key, name, value))
        return false;
    lastName_ = name;
    lastValue_ = value;
    return true;
}

// The first 16 keys go into the fixed array, the 17th and later into the vector. Reading a key
// twice notes it twice, which changes nothing in Finish.
void FieldReader::NoteRead(const std::string* key) {
    if (readCount_ < kReadsInPlace)
        readInPlace_[readCount_++] = key;
    else
        readBeyond_.push_back(key);
}

// An explicit null counts as read but returns nullptr like an absent field, so callers fall back
// to their default in both cases.
const json* FieldReader::Get(std::string_view key) {
    const std::string* name = nullptr;
    const json* value = nullptr;
    if (!Find(key, name, value))
        return nullptr;
    NoteRead(name);
    return value->is_null() ? nullptr : value;
}

void FieldReader::Skip(std::string_view key) {
    const std::string* name = nullptr;
    const json* value = nullptr;
    if (Find(key, name, value))
        NoteRead(name);
}

namespace {

// A content number as a float; one too large for a float (it would be infinity) is refused.
float FiniteFloat(const FieldReader& r, std::string_view key, const json& v, std::string_view expected) {
    if (!v.is_number())
        r.Fail(key, expected);
    const float f = v.get<float>();
    if (!std::isfinite(f))
        r.Fail(key, "the number " + v.dump() + " is too large (content numbers must be finite)");
    return f;
}

}  // namespace

float FieldReader::Float(std::string_view key, float fallback) {
    const json* v = Get(key);
    if (!v)
        return fallback;
    return FiniteFloat(*this, key, *v, "expected a number");
}

int FieldReader::Int(std::string_view key, int fallback) {
    const json* v = Get(key);
    if (!v)
        return fallback;
    // A number written as 3.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!v->is_number_integer())
        Fail(key, "expected an integer");
    // The range is checked in the type the number is stored in, before narrowing: 4294967297
    // converted straight to a 32-bit int would quietly become 1. 2147483647 still passes,
    // 2147483648 does not.
    const bool fits =
        v->is_number_unsigned()
            ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        Fail(key, "the integer " + v->dump() + " is out of range");
    return v->get<int>();
}

bool FieldReader::Bool(std::string_view key, bool fallback) {
    const json* v = Get(key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        Fail(key, "expected true or false");
    return v->get<bool>();
}

std::string FieldReader::String(std::string_view key, std::string fallback) {
    const json* v = Get(key);
    if (!v)
        return fallback;
    if (!v->is_string())
        Fail(key, "expected a string");
    return v->get<std::string>();
}

namespace {

// The length must match N exactly; a shorter array is an error and is not padded with zeros.
template <int N>
glm::vec<N, float> ReadVec(FieldReader& r, std::string_view key, const json& v) {
    glm::vec<N, float> out(0.0f);
    if (!v.is_array() || v.size() != N)
        r.Fail(key, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const json& e = v[static_cast<size_t>(i)];
        if (!e.is_number())
            r.Fail(key, "expected an array of " + std::to_string(N) + " numbers");
        // The element's path and the message are built only when the number is refused.
        out[i] = e.get<float>();
        // Called just to throw: it repeats the conversion, finds the same infinity and fails with
        // the element's path, such as "offset/1".
        if (!std::isfinite(out[i]))
            FiniteFloat(r, std::string(key) + "/" + std::to_string(i), e,
                        "expected an array of " + std::to_string(N) + " numbers");
    }
    return out;
}

}  // namespace

Vec2 FieldReader::Vector2(std::string_view key, Vec2 fallback) {
    const json* v = Get(key);
    return v ? ReadVec<2>(*this, key, *v) : fallback;
}

Vec3 FieldReader::Vector3(std::string_view key, Vec3 fallback) {
    const json* v = Get(key);
    return v ? ReadVec<3>(*this, key, *v) : fallback;
}

Vec4 FieldReader::Vector4(std::string_view key, Vec4 fallback) {
    const json* v = Get(key);
    return v ? ReadVec<4>(*this, key, *v) : fallback;
}

Vec4 FieldReader::Color(std::string_view key, Vec4 fallback) {
    const json* v = Get(key);
    if (!v)
        return fallback;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Starting from ones leaves alpha at 1 when the text has six digits.
        Vec4 c(1.0f);
        // i steps over digit pairs and i / 2 is the component. "#ff8000" runs for i = 0, 2 and 4,
        // giving 1, 128/255 (about 0.5) and 0; nine characters add i = 6, which fills alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0)
                Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return c;
    }
    // Three numbers make an opaque colour.
    if (v->is_array() && v->size() == 3)
        return Vec4(ReadVec<3>(*this, key, *v), 1.0f);
    if (v->is_array() && v->size() == 4)
        return ReadVec<4>(*this, key, *v);
    // Fail does not return, so this path needs no return value.
    Fail(key, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// Takes an array of whatever length; an absent or null field gives an empty vector, the same as an
// empty array.
std::vector<float> FieldReader::Floats(std::string_view key) {
    std::vector<float> out;
    const json* v = Get(key);
    if (!v)
        return out;
    if (!v->is_array())
        Fail(key, "expected an array of numbers");
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        if (!e.is_number())
            Fail(key, "expected an array of numbers");
        out.push_back(e.get<float>());
        if (!std::isfinite(out.back()))
            FiniteFloat(*this, std::string(key) + "/" + std::to_string(i), e, "expected an array of numbers");
    }
    return out;
}

std::vector<std::string> FieldReader::Strings(std::string_view key) {
    std::vector<std::string> out;
    const json* v = Get(key);
    if (!v)
        return out;
    if (!v->is_array())
        Fail(key, "expected an array of strings");
    for (const json& e : *v) {
        if (!e.is_string())
            Fail(key, "expected an array of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<Vec3> FieldReader::Vector3s(std::string_view key) {
    std::vector<Vec3> out;
    const json* v = Get(key);
    if (!v)
        return out;
    if (!v->is_array())
        Fail(key, "expected an array of [x, y, z] points");
    for (size_t i = 0; i < v->size(); ++i) {
        // The index becomes part of the key, so a bad point is reported as, say, "points/3".
        out.push_back(ReadVec<3>(*this, std::string(key) + "/" + std::to_string(i), (*v)[i]));
    }
    return out;
}

const json& FieldReader::Raw(std::string_view key) {
    // Static so that the returned reference stays valid after the call; an absent field and an
    // explicit null look the same to the caller.
    static const json null;
    const json* v = Get(key);
    return v ? *v : null;
}

// An absent or null field gives a reader over a shared empty object, so its reads return their
// fallbacks and its Finish passes. A value of another type throws in the constructor. The child's
// own fields are checked when Finish is called on the child, not on this reader.
FieldReader FieldReader::Child(std::string_view key) {
    const json* v = Get(key);
    static const json empty = json::object();
    const json& object = v ? *v : empty;
    std::string path = this->path() + "/" + std::string(key);
    // A name owned by this reader is copied into the child; a name kept by the caller is referred
    // to again without a copy.
    FieldReader child = file_ == &ownFile_ ? FieldReader(object, ownFile_, std::move(path))
                                           : FieldReader(object, FileName{*file_}, std::move(path));
    child.sink_ = sink_;
    // When this reader's object is the component itself, its path length becomes the child's base.
    // For a component at "/roots/0/components/1" the base is 21, so field "size" in child "shape"
    // has the field path "/shape/size". path_ is already built here by the path() call above.
    child.base_ = base_ == kWholePath ? path_.size() : base_;
    child.bound_ = bound_;
    return child;
}

void FieldReader::SetReferenceSink(ReferenceSink* sink, std::string_view base) {
    sink_ = sink;
    // A base that is not the start of this reader's path falls back to 0, which makes FieldPath
    // return the full path.
    base_ = path().compare(0, base.size(), base) == 0 ? base.size() : 0;
}

void FieldReader::SetReferenceSink(ReferenceSink* sink) {
    sink_ = sink;
    base_ = kWholePath;
}

std::string FieldReader::FieldPath(std::string_view key) const {
    // The whole-path case avoids calling path(), so a pending path stays unbuilt.
    return (base_ == kWholePath ? std::string() : path().substr(base_)) + "/" + std::string(key);
}

// An absent or null field leaves the target untouched, while an empty string assigns null at once
// and needs no sink. Other text is counted and handed to the sink along with the callback.
void FieldReader::BindPath(std::string_view key, ReferenceSink::Assign assign) {
    const json* v = Get(key);
    if (!v)
        return;
    if (!v->is_string())
        Fail(key, "expected the path of an object");
    std::string path = v->get<std::string>();
    if (path.empty()) {
        assign(nullptr);
        return;
    }
    if (!sink_)
        Fail(key, "an object reference can only be read in a scene or a prefab");
    ++*bound_;
    sink_->Bind(*this, key, std::move(path), std::move(assign));
}

// The callback keeps a reference to target, so target must stay at the same address until the sink
// has run it.
void FieldReader::Reference(std::string_view key, Ref<GameObject>& target) {
    BindPath(key, [&target](GameObject* go) -> std::string {
        target = Ref<GameObject>(go);
        return {};
    });
}

void FieldReader::Reference(std::string_view key, std::function<void(GameObject*)> set) {
    BindPath(key, [set = std::move(set)](GameObject* go) -> std::string {
        set(go);
        return {};
    });
}

void FieldReader::References(std::string_view key, std::vector<Ref<GameObject>>& targets) {
    const json* v = Get(key);
    if (!v)
        return;
    if (!v->is_array())
        Fail(key, "expected an array of object paths");
    // Sized once, before the addresses of elements are taken below; resizing the vector before the
    // sink has run its callbacks would leave those pointers dangling.
    targets.assign(v->size(), Ref<GameObject>());
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        std::string at = std::string(key) + "/" + std::to_string(i);
        if (!e.is_string())
            Fail(at, "expected the path of an object");
        std::string path = e.get<std::string>();
        // An empty path keeps its place in the list as a null reference, so indices still match
        // the JSON array.
        if (path.empty())
            continue;
        if (!sink_)
            Fail(at, "an object reference can only be read in a scene or a prefab");
        Ref<GameObject>* slot = &targets[i];
        ++*bound_;
        sink_->Bind(*this, at, std::move(path), [slot](GameObject* go) -> std::string {
            *slot = Ref<GameObject>(go);
            return {};
        });
    }
}

// Goes by key address, which is why reads must note the object's own key strings. It stops at the
// first unread member in the object's iteration order.
void FieldReader::Finish() const {
    // Slots past readCount_ are unused and stay out of the search.
    const auto inPlaceEnd = readInPlace_.begin() + static_cast<std::ptrdiff_t>(readCount_);
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string* key = &it.key();
        if (std::find(readInPlace_.begin(), inPlaceEnd, key) == inPlaceEnd &&
            std::find(readBeyond_.begin(), readBeyond_.end(), key) == readBeyond_.end())
            Fail(it.key(), "unknown field");
    }
}

}  // namespace engine
