/*
 * Turns a JSON list of layers into the global layer names and collision matrix. Loading has two
 * phases: the whole text is read into local tables, where anything wrong throws ContentError, and
 * then the tables are written to Layers and CollisionMatrix. Ignore lists stay as names until
 * every entry has been read, so an entry may ignore a layer that is named further down the list.
 */
#include "engine/physics/layer_settings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <vector>

#include "engine/core/content_root.h"
#include "engine/core/field_reader.h"
#include "engine/core/layers.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/collision_matrix.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Names = std::array<std::string, Layers::kCount>;

Names CurrentNames() {
    Names names;
    for (int i = 0; i < Layers::kCount; ++i)
        names[static_cast<size_t>(i)] = Layers::LayerToName(i);
    return names;
}

void ApplyNames(const Names& names) {
    for (int i = 0; i < Layers::kCount; ++i)
        Layers::SetName(i, names[static_cast<size_t>(i)]);
}

// Gets the standard names by resetting the live table, copying it and putting the previous names
// back. The global names are therefore briefly the standard ones, even during a load that fails
// later.
Names StandardNames() {
    const Names saved = CurrentNames();
    Layers::Reset();
    Names standard = CurrentNames();
    ApplyNames(saved);
    return standard;
}

// `path` is kept so that the passes after parsing can still say which entry is at fault.
struct Entry {
    int layer;
    std::string path;
    std::vector<std::string> ignore;
};

}  // namespace

void LayerSettings::Load(const ContentRoot& content, std::string_view path) {
    LoadText(content.ReadText(path), path);
}

void LayerSettings::LoadText(const std::string& text, std::string_view fileName) {
    const std::string file(fileName);
    const json doc = ParseJsonText(text, file);
    if (!doc.is_object())
        throw ContentError(file + ": expected an object with \"layers\"");
    FieldReader top(doc, file, "");
    if (!top.Has("layers"))
        top.Fail("layers", "missing");
    const json& list = top.Raw("layers");
    if (!list.is_array())
        top.Fail("layers", "expected an array of layers");
    top.Finish();

    // Everything is checked before anything is applied.
    Names names = StandardNames();
    // Tracks layer numbers apart from `names`, which already holds standard names and so cannot
    // show whether an entry set one.
    std::array<bool, Layers::kCount> listed{};
    std::vector<Entry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/layers/" + std::to_string(i);
        if (!list[i].is_object())
            throw ContentError(file + ": " + at + ": expected an object with \"layer\" and \"name\"");
        FieldReader r(list[i], file, at);
        if (!r.Has("layer"))
            r.Fail("layer", "missing");
        const int layer = r.Int("layer", -1);
        if (layer < 0 || layer >= Layers::kCount)
            r.Fail("layer", "expected a layer number from 0 to 31");
        if (listed[static_cast<size_t>(layer)])
            r.Fail("layer", "layer " + std::to_string(layer) + " is listed twice");
        listed[static_cast<size_t>(layer)] = true;
        if (!r.Has("name"))
            r.Fail("name", "missing");
        std::string name = r.String("name", "");
        if (name.empty())
            r.Fail("name", "a layer name must not be empty");
        names[static_cast<size_t>(layer)] = std::move(name);
        Entry e{layer, at, {}};
        if (r.Has("ignore"))
            e.ignore = r.Strings("ignore");
        r.Finish();
        entries.push_back(std::move(e));
    }
    // Waits for all the names, since a later entry may rename the layer whose standard name this
    // one takes. A layer not listed keeps its standard name and can clash too.
    for (const Entry& e : entries) {
        const std::string& name = names[static_cast<size_t>(e.layer)];
        for (int j = 0; j < Layers::kCount; ++j) {
            if (j != e.layer && names[static_cast<size_t>(j)] == name) {
                throw ContentError(file + ": " + e.path + "/name: the name '" + name + "' is also layer " +
                                   std::to_string(j));
            }
        }
    }
    std::vector<std::pair<int, int>> ignored;
    for (const Entry& e : entries) {
        for (size_t j = 0; j < e.ignore.size(); ++j) {
            int other = -1;
            // Names are unique for listed layers, but unlisted ones can be ignored as well, by
            // their standard names. The empty check keeps "" from matching a layer that has no
            // name.
            for (int k = 0; k < Layers::kCount && other < 0; ++k) {
                if (!e.ignore[j].empty() && names[static_cast<size_t>(k)] == e.ignore[j])
                    other = k;
            }
            if (other < 0) {
                throw ContentError(file + ": " + e.path + "/ignore/" + std::to_string(j) +
                                   ": unknown layer '" + e.ignore[j] + "'");
            }
            ignored.emplace_back(e.layer, other);
        }
    }

    ApplyNames(names);
    // Clears pairs left by an earlier load, so only those in this text are ignored.
    CollisionMatrix::Reset();
    for (auto [a, b] : ignored)
        CollisionMatrix::SetCollides(a, b, false);
}

}  // namespace engine
