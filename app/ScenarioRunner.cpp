#include "app/ScenarioRunner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/BoardPoints.hpp"
#include "app/OffscreenRenderer.hpp"
#include "engine/Animator.hpp"
#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Text.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#include "platform/net/ScriptedReachability.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {
constexpr int screenW = HeadlessSession::screenWidth;
constexpr int screenH = HeadlessSession::screenHeight;

std::string shortName(const std::string& resource) {
    size_t slash = resource.rfind('/');
    return slash == std::string::npos ? resource : resource.substr(slash + 1);
}

bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string fmt(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// A log line matches with or without the level word the log puts before warnings/errors.
bool logMatches(const std::string& line, const std::string& wanted) {
    if (line == wanted) return true;
    for (const char* prefix : {"warning: ", "error: "})
        if (line.rfind(prefix, 0) == 0 && line.substr(std::string(prefix).size()) == wanted) return true;
    return false;
}

void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

std::vector<Node*> allNodes() {
    std::vector<Node*> out;
    for (auto& r : Engine::instance().roots()) collect(r.get(), out);
    return out;
}

Image* fillImage(Node* marker) {
    Node* target = marker->childCount() > 0 ? marker->child(0) : marker;
    return target->getComponent<Image>();
}

Vec2 screenOfWorld(Vec2 world) { return Camera::main().worldToScreen(world); }
}  // namespace

ScenarioRunner::ScenarioRunner(Options options) : options_(std::move(options)) {}

ScenarioRunner::~ScenarioRunner() = default;

int ScenarioRunner::run() {
    std::ifstream in(options_.scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << options_.scriptPath << ": cannot read the script\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScenarioCommand> commands;
    std::string error;
    if (!ScenarioScript::parse(text.str(), commands, error)) {
        std::cerr << options_.scriptPath << ": " << error << "\n";
        return 2;
    }

    HeadlessSession::Options session;
    session.dataDir = options_.dataDir;
    session.seed = options_.seed;
    session.android = options_.android;
    session.gameArguments = options_.gameArguments;
    session_ = std::make_unique<HeadlessSession>(session);
    if (!session_->ready()) {
        std::cerr << session_->error() << "\n";
        return 2;
    }

    for (const ScenarioCommand& c : commands)
        if (!execute(c)) return 1;
    return 0;
}

bool ScenarioRunner::fail(const ScenarioCommand& c, const std::string& expected, const std::string& got) {
    std::cerr << options_.scriptPath << ":" << c.line << ": expected " << expected << ", got " << got << "\n";
    std::cout.flush();
    return false;
}

bool ScenarioRunner::usage(const ScenarioCommand& c, const std::string& form) {
    return fail(c, "a command of the form '" + form + "'", "'" + c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "") + "'");
}

Node* ScenarioRunner::node(const std::string& path) const { return Engine::instance().find(path); }

Node* ScenarioRunner::marker(int index, bool original) const {
    Node* picture = node(original ? "MainOriginalImg" : "MainDifferentImg");
    return picture ? picture->findChild("CircleImg" + std::to_string(index)) : nullptr;
}

bool ScenarioRunner::parsePoint(const std::string& text, Vec2& out, std::string& error) const {
    std::string base = text;
    Vec2 offset;
    if (!text.empty() && text[0] == '@') {
        size_t colon = text.find(':');
        std::string name = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        if (colon != std::string::npos) {
            std::string delta = text.substr(colon + 1);
            size_t comma = delta.find(',');
            if (comma == std::string::npos || !parseFloat(delta.substr(0, comma), offset.x) ||
                !parseFloat(delta.substr(comma + 1), offset.y)) {
                error = "an offset DX,DY after ':'";
                return false;
            }
        }
        Node* n = node(name);
        if (!n) {
            error = "no node named " + name;
            return false;
        }
        Rect r = EventSystem::screenRect(*n);
        // Offsets are screen pixels with y down, like the point itself.
        out = {r.x + r.w / 2 + offset.x, r.y + r.h / 2 - offset.y};
        return true;
    }
    size_t comma = base.find(',');
    Vec2 p;
    if (comma == std::string::npos || !parseFloat(base.substr(0, comma), p.x) || !parseFloat(base.substr(comma + 1), p.y)) {
        error = "a point X,Y or @NODE";
        return false;
    }
    out = {p.x, static_cast<float>(screenH) - p.y};
    return true;
}

Node* ScenarioRunner::clickableButton(const std::string& handler) const {
    for (Node* n : allNodes()) {
        auto* b = n->getComponent<Button>();
        if (!b || !b->hasHandler(handler) || !n->activeInHierarchy()) continue;
        Rect r = EventSystem::screenRect(*n);
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (centre.x < 0 || centre.y < 0 || centre.x > screenW || centre.y > screenH) continue;
        Node* top = EventSystem::raycast(centre);
        for (Node* t = top; t; t = t->parent())
            if (t == n) return n;
    }
    return nullptr;
}

std::string ScenarioRunner::clipsSinceLastCheck() {
    int effects = SoundManager::instance && SoundManager::instance->As1 ? SoundManager::instance->As1->voice() : -1;
    std::string list;
    const auto& starts = session_->audio().starts();
    for (size_t i = soundCursor_; i < starts.size(); ++i) {
        if (starts[i].voice != effects) continue;
        if (!list.empty()) list += ",";
        list += shortName(starts[i].clip);
    }
    soundCursor_ = starts.size();
    return list;
}

bool ScenarioRunner::execute(const ScenarioCommand& c) {
    const auto& w = c.words;
    const std::string& cmd = w[0];
    std::string error;
    if (cmd == "start") {
        int scene = 0;
        if (w.size() > 1 && !parseInt(w[1], scene)) return usage(c, "start [SCENE]");
        started_ = true;
        Engine::instance().loadSceneNow(scene);
        return true;
    }
    if (cmd == "expect") return expect(c);
    if (cmd == "set" && w.size() == 4 && w[1] == "key") {
        int v = 0;
        if (!parseInt(w[3], v)) return usage(c, "set key NAME VALUE");
        PlayerPrefs::setInt(w[2], v);
        return true;
    }
    if (cmd == "erase" && w.size() == 2 && w[1] == "store") {
        PlayerPrefs::deleteAll();
        return true;
    }
    if (cmd == "web") {
        if (w.size() != 2 || !session_->web().setModeByName(w[1])) return usage(c, "web real|ok|error|silent");
        return true;
    }
    if (cmd == "reachability") {
        if (w.size() != 2 || !session_->reachability().setByName(w[1])) return usage(c, "reachability none|carrier|lan");
        return true;
    }
    if (!started_ && cmd != "wait" && cmd != "frames")
        return fail(c, "'start' before '" + cmd + "'", "a game that has not started");
    if (cmd == "scene" || cmd == "level") {
        int n = 0;
        if (w.size() != 2 || !parseInt(w[1], n)) return usage(c, cmd + " N");
        if (cmd == "level") {
            ScrollSnapRect::lvlselect = n;
            n = 3;
        }
        Engine::instance().loadScene(n);
        frame();
        return true;
    }
    if (cmd == "wait") {
        float s = 0;
        if (w.size() != 2 || !parseFloat(w[1], s) || s < 0) return usage(c, "wait SECONDS");
        frames(static_cast<int>(std::lround(s / ScriptedInput::frameSeconds)));
        return true;
    }
    if (cmd == "frames") {
        int n = 0;
        if (w.size() != 2 || !parseInt(w[1], n) || n < 0) return usage(c, "frames N");
        frames(n);
        return true;
    }
    if (cmd == "tap") {
        Vec2 p;
        if (w.size() != 2) return usage(c, "tap POINT");
        if (!parsePoint(w[1], p, error)) return fail(c, error, quote(w[1]));
        session_->input().tap(p);
        runQueuedInput();
        return true;
    }
    if (cmd == "drag") {
        Vec2 a, b;
        float s = 0;
        if (w.size() != 4 || !parseFloat(w[3], s)) return usage(c, "drag POINT POINT SECONDS");
        if (!parsePoint(w[1], a, error) || !parsePoint(w[2], b, error)) return fail(c, error, quote(w[1] + " " + w[2]));
        session_->input().drag(a, b, s);
        runQueuedInput();
        return true;
    }
    if (cmd == "pinch") {
        Vec2 p;
        float from = 0, to = 0, s = 0;
        if (w.size() != 5 || !parseFloat(w[2], from) || !parseFloat(w[3], to) || !parseFloat(w[4], s))
            return usage(c, "pinch POINT FROM TO SECONDS");
        if (!parsePoint(w[1], p, error)) return fail(c, error, quote(w[1]));
        session_->input().pinch(p, from, to, s);
        runQueuedInput();
        return true;
    }
    if (cmd == "click") {
        if (w.size() != 2) return usage(c, "click HANDLER");
        Node* b = clickableButton(w[1]);
        if (!b) return fail(c, "a shown button bound to " + w[1] + ", top-most at its centre", "none");
        Rect r = EventSystem::screenRect(*b);
        session_->input().tap({r.x + r.w / 2, r.y + r.h / 2});
        runQueuedInput();
        return true;
    }
    if (cmd == "tap-diff") {
        int i = 0;
        if (w.size() < 2 || w.size() > 3 || !parseInt(w[1], i)) return usage(c, "tap-diff I [original|different]");
        bool original = w.size() == 2 || w[2] == "original";
        if (w.size() == 3 && w[2] != "original" && w[2] != "different") return usage(c, "tap-diff I [original|different]");
        Node* m = marker(i, original);
        if (!m) return fail(c, "marker " + std::to_string(i), "none");
        session_->input().tap(screenOfWorld(m->worldPosition().xy()));
        runQueuedInput();
        return true;
    }
    if (cmd == "tap-miss") {
        Vec2 p;
        if (!BoardPoints::missPoint(p)) return fail(c, "a point of the original picture away from every marker", "none");
        session_->input().tap(p);
        runQueuedInput();
        return true;
    }
    if (cmd == "key") {
        if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) return usage(c, "key NAME down|up");
        session_->input().key(w[1], w[2] == "down");
        frame();
        return true;
    }
    if (cmd == "sdk-callback") {
        if (w.size() != 2) return usage(c, "sdk-callback NAME");
        Engine::instance().sendMessage("Nimbadeck", w[1]);
        frame();
        return true;
    }
    if (cmd == "screenshot") {
        if (w.size() != 2) return usage(c, "screenshot FILE");
        if (!renderer_) renderer_ = makeOffscreenRenderer(screenW, screenH);
        if (!renderer_) return fail(c, "an offscreen renderer", "none in this build");
        renderer_->render(DrawListBuilder::build());
        if (!renderer_->saveScreenshot(w[1])) return fail(c, "a screenshot written to " + w[1], "a write error");
        return true;
    }
    return fail(c, "a known command", quote(cmd));
}

bool ScenarioRunner::expect(const ScenarioCommand& c) {
    const auto& w = c.words;
    if (w.size() < 2) return usage(c, "expect WHAT ...");
    const std::string& what = w[1];
    auto needNode = [&](const std::string& path, Node*& out) {
        out = node(path);
        if (!out) fail(c, "a node " + path, "none");
        return out != nullptr;
    };
    Node* n = nullptr;
    if ((what == "active" || what == "inactive") && w.size() == 3) {
        if (!needNode(w[2], n)) return false;
        bool want = what == "active";
        if (n->activeSelf() != want) return fail(c, w[2] + " " + what, n->activeSelf() ? "active" : "inactive");
        return true;
    }
    if (what == "interactable" && w.size() == 4) {
        if (!needNode(w[2], n)) return false;
        auto* b = n->getComponent<Button>();
        if (!b) return fail(c, "a button on " + w[2], "none");
        std::string got = b->interactable() ? "true" : "false";
        if (got != w[3]) return fail(c, w[2] + " interactable " + w[3], got);
        return true;
    }
    if (what == "clickable" && w.size() == 4) {
        Button* found = nullptr;
        for (Node* each : allNodes())
            if (auto* b = each->getComponent<Button>(); b && b->hasHandler(w[2]) && (!found || each->activeInHierarchy())) {
                found = b;
                if (each->activeInHierarchy()) break;
            }
        if (!found) return fail(c, "a button bound to " + w[2], "none");
        std::string got = found->interactable() ? "true" : "false";
        if (got != w[3]) return fail(c, w[2] + " clickable " + w[3], got);
        return true;
    }
    if (what == "children" && w.size() == 4) {
        int want = 0;
        if (!parseInt(w[3], want)) return usage(c, "expect children NODE N");
        if (!needNode(w[2], n)) return false;
        if (n->childCount() != want) return fail(c, w[2] + " with " + w[3] + " children", std::to_string(n->childCount()));
        return true;
    }
    if (what == "sprite" && w.size() == 4) {
        if (!needNode(w[2], n)) return false;
        auto* image = n->getComponent<Image>();
        if (!image) return fail(c, "an image on " + w[2], "none");
        std::string got = shortName(image->sprite.name);
        if (got != w[3]) return fail(c, w[2] + " showing " + w[3], got.empty() ? "no sprite" : got);
        return true;
    }
    if (what == "scale" && (w.size() == 4 || w.size() == 5)) {
        // One value for both axes, or x and y apart (a mirrored node).
        float sx = 0, sy = 0;
        if (!parseFloat(w[3], sx) || (w.size() == 5 && !parseFloat(w[4], sy))) return usage(c, "expect scale NODE S [SY]");
        if (w.size() == 4) sy = sx;
        if (!needNode(w[2], n)) return false;
        Vec3 got = n->localScale();
        if (std::fabs(got.x - sx) > 0.01f || std::fabs(got.y - sy) > 0.01f)
            return fail(c, w[2] + " at scale " + fmt(sx) + " " + fmt(sy), fmt(got.x) + " " + fmt(got.y));
        return true;
    }
    if (what == "trigger" && w.size() == 4) {
        if (!needNode(w[2], n)) return false;
        auto* animator = n->getComponent<Animator>();
        if (!animator) return fail(c, "an animator on " + w[2], "none");
        if (animator->lastTrigger() != w[3]) return fail(c, w[2] + " last triggered " + w[3], quote(animator->lastTrigger()));
        return true;
    }
    if (what == "position" && w.size() == 5) {
        if (!needNode(w[2], n)) return false;
        Vec2 got = n->anchoredPosition();
        float want[2] = {0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            const std::string& word = w[3 + axis];
            if (word == "*") continue;
            if (!parseFloat(word, want[axis])) return usage(c, "expect position NODE X Y");
            float value = axis == 0 ? got.x : got.y;
            if (std::fabs(value - want[axis]) > 0.01f)
                return fail(c, w[2] + " at " + w[3] + " " + w[4], fmt(got.x) + " " + fmt(got.y));
        }
        return true;
    }
    if ((what == "found" || what == "unfound") && w.size() == 3) {
        int i = 0;
        if (!parseInt(w[2], i)) return usage(c, "expect " + what + " I");
        for (bool original : {true, false}) {
            Node* m = marker(i, original);
            if (!m) return fail(c, "marker " + w[2], "none");
            Image* image = fillImage(m);
            float fill = image ? image->fillAmount : 0;
            bool found = fill > 0;
            if (found != (what == "found"))
                return fail(c, "marker " + w[2] + " " + what + (original ? " in the original" : " in the changed picture"),
                            "fill " + fmt(fill));
        }
        return true;
    }
    if (what == "key" && w.size() == 4) {
        int want = 0;
        if (!parseInt(w[3], want)) return usage(c, "expect key NAME VALUE");
        if (!PlayerPrefs::hasKey(w[2])) return fail(c, "key " + w[2] + " = " + w[3], "no such key");
        int got = PlayerPrefs::getInt(w[2]);
        if (got != want) return fail(c, "key " + w[2] + " = " + w[3], std::to_string(got));
        return true;
    }
    if (what == "nokey" && w.size() == 3) {
        if (PlayerPrefs::hasKey(w[2])) return fail(c, "no key " + w[2], std::to_string(PlayerPrefs::getInt(w[2])));
        return true;
    }
    if (what == "text" && w.size() == 4) {
        if (!needNode(w[2], n)) return false;
        auto* t = n->getComponent<Text>();
        if (!t) return fail(c, "a text on " + w[2], "none");
        if (t->text != w[3]) return fail(c, w[2] + " reading " + quote(w[3]), quote(t->text));
        return true;
    }
    if ((what == "log" || what == "nolog") && w.size() == 3) {
        auto lines = Log::lines();
        for (size_t i = logCursor_; i < lines.size(); ++i) {
            if (!logMatches(lines[i], w[2])) continue;
            if (what == "nolog") return fail(c, "no log line " + quote(w[2]), "it at line " + std::to_string(i + 1) + " of the log");
            logCursor_ = i + 1;
            return true;
        }
        if (what == "log") return fail(c, "a log line " + quote(w[2]) + " after the previous match", "none");
        return true;
    }
    if (what == "sounds" && w.size() == 3) {
        std::string got = clipsSinceLastCheck();
        if (got != w[2]) return fail(c, "sounds " + quote(w[2]), quote(got));
        return true;
    }
    if (what == "vibrations" && w.size() == 3) {
        int want = 0;
        if (!parseInt(w[2], want)) return usage(c, "expect vibrations N");
        int got = session_->device().vibrations() - vibrationsSeen_;
        vibrationsSeen_ = session_->device().vibrations();
        if (got != want) return fail(c, w[2] + " vibrations", std::to_string(got));
        return true;
    }
    if (what == "opened" && w.size() == 3) {
        if (session_->device().lastOpened() != w[2]) return fail(c, "opened " + quote(w[2]), quote(session_->device().lastOpened()));
        return true;
    }
    if (what == "shared" && w.size() == 4) {
        if (session_->device().lastShareSubject() != w[2] || session_->device().lastShareText() != w[3])
            return fail(c, "shared " + quote(w[2]) + " " + quote(w[3]),
                        quote(session_->device().lastShareSubject()) + " " + quote(session_->device().lastShareText()));
        return true;
    }
    if ((what == "scene" || what == "level") && w.size() == 3) {
        int want = 0;
        if (!parseInt(w[2], want)) return usage(c, "expect " + what + " N");
        int got = what == "scene" ? Engine::instance().activeSceneIndex() : ScrollSnapRect::lvlselect;
        if (got != want) return fail(c, what + " " + w[2], std::to_string(got));
        return true;
    }
    return fail(c, "a known expect form", quote(what));
}

}  // namespace dw
