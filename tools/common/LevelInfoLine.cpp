/*
 * Turns markers and change notes into one line of JSON and back. Writing joins the text by hand,
 * while both readers go through arrayOf to parse the line and find their array, then check each
 * entry. They read separate arrays, so either works without the other. Each clears its output
 * first, and a bad entry ends the read with the entries before it still in the list.
 */
#include "tools/common/LevelInfoLine.hpp"

#include <nlohmann/json.hpp>

#include "engine/JsonLine.hpp"

namespace dw {

namespace {

// Reads the line as a JSON object, with the game's own limits, that holds an array under `key`.
bool arrayOf(const std::string& line, const char* key, nlohmann::json& doc, std::string& error) {
    if (!JsonLine::parseObject(line, doc, error)) {
        // The parser's own message becomes the end of this sentence.
        error = "LevelInfo line is " + error;
        return false;
    }
    auto list = doc.find(key);
    if (list == doc.end() || !list->is_array()) {
        error = std::string("LevelInfo line has no \"") + key + "\" array";
        return false;
    }
    return true;
}

}  // namespace

std::string LevelInfoLine::format(const std::vector<Marker>& markers, const std::vector<ChangeNote>& changes) {
    // Written by hand rather than through the JSON library so the key order is fixed and
    // the text is exactly what the game's data has always looked like.
    std::string out = "{\"pos\":[";
    // A single marker 1, 2, 3, 4 without changes gives {"pos":[{"x":1,"y":2,"w":3,"h":4}]}.
    for (size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        if (i) out += ',';
        out += "{\"x\":" + std::to_string(m.x) + ",\"y\":" + std::to_string(m.y) + ",\"w\":" + std::to_string(m.w) +
               ",\"h\":" + std::to_string(m.h) + "}";
    }
    out += "]";
    // Without changes the key is left out altogether, so parseChanges() reports such a line as an
    // error rather than as an empty list.
    if (!changes.empty()) {
        out += ",\"changes\":[";
        for (size_t i = 0; i < changes.size(); ++i) {
            if (i) out += ',';
            // These are free text, so the library does the quoting and escaping: a quote mark
            // inside a name comes out as \".
            nlohmann::json entry = {{"kind", changes[i].kind}, {"object", changes[i].object}};
            out += "{\"kind\":" + entry["kind"].dump() + ",\"object\":" + entry["object"].dump() + "}";
        }
        out += "]";
    }
    out += "}";
    return out;
}

bool LevelInfoLine::parseChanges(const std::string& line, std::vector<ChangeNote>& changes, std::string& error) {
    changes.clear();
    nlohmann::json doc;
    if (!arrayOf(line, "changes", doc, error)) return false;
    const nlohmann::json* list = &doc["changes"];
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        auto kind = entry.is_object() ? entry.find("kind") : entry.end();
        auto object = entry.is_object() ? entry.find("object") : entry.end();
        // The tests for end() must come before the type tests, which dereference the iterators.
        if (!entry.is_object() || kind == entry.end() || object == entry.end() || !kind->is_string() ||
            !object->is_string()) {
            error = "change " + std::to_string(i) + " needs string \"kind\" and \"object\"";
            return false;
        }
        changes.push_back({kind->get<std::string>(), object->get<std::string>()});
    }
    return true;
}

bool LevelInfoLine::parse(const std::string& line, std::vector<Marker>& markers, std::string& error) {
    markers.clear();
    nlohmann::json doc;
    if (!arrayOf(line, "pos", doc, error)) return false;
    const nlohmann::json* pos = &doc["pos"];
    for (size_t i = 0; i < pos->size(); ++i) {
        const nlohmann::json& entry = (*pos)[i];
        if (!entry.is_object()) {
            error = "entry " + std::to_string(i) + " is not an object";
            return false;
        }
        Marker m;
        // The two arrays run in parallel, so names[k] is always stored through fields[k].
        int* fields[] = {&m.x, &m.y, &m.w, &m.h};
        const char* names[] = {"x", "y", "w", "h"};
        for (int k = 0; k < 4; ++k) {
            auto value = entry.find(names[k]);
            // A number written as 3.0 is a float to the library and is refused.
            if (value == entry.end() || !value->is_number_integer()) {
                error = "entry " + std::to_string(i) + ": \"" + names[k] + "\" is missing or not an integer";
                return false;
            }
            long long v = value->get<long long>();
            // The limit is checked before narrowing, so 3000000000 is refused instead of wrapping
            // round in an int. 100000 itself still passes.
            if (v < -100000 || v > 100000) {
                error = "entry " + std::to_string(i) + ": \"" + names[k] + "\" is out of range";
                return false;
            }
            *fields[k] = static_cast<int>(v);
        }
        // Reached only when all four fields were good, so no half-filled marker is added.
        markers.push_back(m);
    }
    return true;
}

}  // namespace dw
