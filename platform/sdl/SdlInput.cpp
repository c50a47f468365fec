#include "platform/sdl/SdlInput.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"

namespace dw {

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // Keeps SDL from making touch events out of the mouse, which would report each click twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("input: SDL events could not start: ") + SDL_GetError());
    }
    refreshSize();
}

SdlInput::~SdlInput() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

void SdlInput::setScreenSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    // Given only pixels, the window still knows its own coordinates (fewer on high-DPI).
    if ((windowWidth <= 0 || windowHeight <= 0) && window_) SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    // With no window size known, pixels stand in for it and the mouse scale becomes 1.
    windowWidth_ = windowWidth > 0 ? windowWidth : pixelWidth;
    windowHeight_ = windowHeight > 0 ? windowHeight : pixelHeight;
}

void SdlInput::refreshSize() {
    if (!window_) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    // The renderer's output size comes first, as that is what gets drawn to; the window's pixel
    // size serves when there is no renderer or it fails.
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    setScreenSize(pw, ph, ww, wh);
}

// At least 1, so pinch distances do not shrink to zero while the size is unknown.
float SdlInput::shortSide() const { return static_cast<float>(std::max(1, std::min(pixelWidth_, pixelHeight_))); }

// Scales window coordinates to pixels and turns y over. In an 800x600 window with 1600x1200
// pixels, a click at (100, 50) becomes (200, 1100).
Vec2 SdlInput::mousePosition(int x, int y) const {
    float sx = windowWidth_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_) : 1;
    float sy = windowHeight_ > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(pixelHeight_) - static_cast<float>(y) * sy};
}

Vec2 SdlInput::touchPosition(float x, float y) const {
    // SDL gives touches as fractions of the window with 0 at the top, hence 1 - y.
    return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
}

void SdlInput::setPaused(bool paused) {
    // Only a change is reported: a window that is minimised and then hidden pauses the game once.
    if (paused == paused_) return;
    paused_ = paused;
    if (onPause_) onPause_(paused);
}

SdlInput::Finger* SdlInput::mouseFinger() {
    for (auto& f : fingers_) {
        if (f.mouse) return &f;
    }
    return nullptr;
}

SdlInput::Finger* SdlInput::touchFinger(int64_t touchId, int64_t finger) {
    for (auto& f : fingers_) {
        // Both numbers must match, since two touch devices may use the same finger number. A
        // lifted finger is still found here until its events have been shown.
        if (!f.mouse && f.touchId == touchId && f.sdlFinger == finger) return &f;
    }
    return nullptr;
}

// Gives the preferred number if free, else the lowest free one. The pinch holds 1 and 2 while it
// is active, so of two fingers pressed then, the first gets 0 and the second 3.
int SdlInput::freeId(int preferred) const {
    auto used = [&](int id) {
        if (pinch_.active && (id == 1 || id == 2)) return true;
        return std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    };
    if (!used(preferred)) return preferred;
    int id = 0;
    while (used(id)) ++id;
    return id;
}

SdlInput::Finger& SdlInput::addFinger(bool mouse) {
    Finger f;
    f.mouse = mouse;
    // A phone numbers its fingers from 0; the mouse is finger 0 too, and both rarely meet.
    f.id = freeId(0);
    if (mouse) {
        f.primary = true;
    } else {
        // A touch leads the pointer only if no other touch is present when it lands. This is
        // settled once: lifting the first finger does not promote the second.
        f.primary = std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& o) { return !o.mouse; });
    }
    fingers_.push_back(f);
    return fingers_.back();
}

int SdlInput::touchTapCount(Vec2 position, uint32_t timestamp) {
    // The subtraction is unsigned, so it stays right when the millisecond clock wraps around. Each
    // tap is compared with the one just before it, so a third quick tap in place counts 3.
    bool again = lastTapCount_ > 0 && timestamp - lastTapTime_ <= doubleTapMilliseconds &&
                 (position - lastTapPosition_).length() <= doubleTapPixels;
    lastTapCount_ = again ? lastTapCount_ + 1 : 1;
    lastTapTime_ = timestamp;
    lastTapPosition_ = position;
    return lastTapCount_;
}

bool SdlInput::indirectTouch(int64_t touchId) const {
    // A trackpad's fingers are not points on the screen; its pinch arrives as a gesture.
    // SDL looks touch devices up through the video driver, which must be running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_TouchDeviceType type = SDL_GetTouchDeviceType(static_cast<SDL_TouchID>(touchId));
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

void SdlInput::addPinch(float pixels, float notches) {
    // The wheel pinches only while nothing presses the screen: a pinch over a held button
    // would be two gestures at once. Over a bar it is no gesture of the game's.
    if (!fingers_.empty()) return;
    if (!pinch_.active && !onCanvas(pointer_)) return;
    pinchPending_ += pixels;
    pinchNotches_ += notches;
}

void SdlInput::handleMouseButton(const SDL_Event& event) {
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID) return;  // the touch itself is reported
    pointer_ = mousePosition(b.x, b.y);
    if (b.button != SDL_BUTTON_LEFT) return;
    Finger* f = mouseFinger();
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (f && f->down) return;
        // Begun in a bar: its moves and its release go unseen too, since no finger is down.
        if (!onCanvas(pointer_)) return;
        if (!f) f = &addFinger(true);
        f->down = true;
        f->pending.push_back({TouchPhase::Began, pointer_, std::max(1, static_cast<int>(b.clicks))});
    } else if (f && f->down) {
        f->down = false;
        f->pending.push_back({TouchPhase::Ended, pointer_, 0});
    }
}

void SdlInput::handleMouseMotion(const SDL_Event& event) {
    const SDL_MouseMotionEvent& m = event.motion;
    if (m.which == SDL_TOUCH_MOUSEID) return;
    pointer_ = mousePosition(m.x, m.y);
    Finger* f = mouseFinger();
    // Without a held button the mouse only moves the pointer and makes no touch.
    if (f && f->down) f->pending.push_back({TouchPhase::Moved, pointer_, 0});
}

void SdlInput::handleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& t = event.tfinger;
    if (indirectTouch(t.touchId)) return;
    Vec2 position = touchPosition(t.x, t.y);
    Finger* f = touchFinger(t.touchId, t.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (f && f->down) return;
        if (!onCanvas(position)) return;
        if (!f) {
            f = &addFinger(false);
            f->touchId = t.touchId;
            f->sdlFinger = t.fingerId;
        }
        f->down = true;
        f->pending.push_back({TouchPhase::Began, position, touchTapCount(position, t.timestamp)});
    } else if (!f || !f->down) {
        return;
    } else if (event.type == SDL_FINGERMOTION) {
        f->pending.push_back({TouchPhase::Moved, position, 0});
    } else {
        f->down = false;
        f->pending.push_back({TouchPhase::Ended, position, 0});
    }
    if (f->primary) pointer_ = position;
}

void SdlInput::handleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window_) {
                // The event carries window coordinates, which on high-DPI are not pixels, so the
                // size is asked for anew.
                refreshSize();
            } else {
                setScreenSize(event.window.data1, event.window.data2);
            }
            if (onResize_) onResize_(pixelWidth_, pixelHeight_);
            break;
        // Minimised or hidden is an app sent to the background: paused until shown again.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (onExpose_) onExpose_();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The key-up goes to another window; a key must not stay held forever.
            keysHeld_.clear();
            break;
        default:
            break;
    }
}

void SdlInput::handleKey(const SDL_Event& event) {
    // F11 and Alt+Enter switch the window to the whole screen and back, as desktop games do;
    // the game itself never sees them.
    SDL_Keycode sym = event.key.keysym.sym;
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT))) {
        // Key repeats are ignored, or holding F11 would flip the window back and forth. The return
        // below is outside this check, so the repeat and the key-up are swallowed as well.
        if (event.type == SDL_KEYDOWN && !event.key.repeat && window_) {
            // The desktop flag shares a bit with ordinary fullscreen, so either mode counts as
            // full.
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                Log::error(std::string("window: fullscreen could not be switched: ") + SDL_GetError());
        }
        return;
    }
    // Android's back key is the game's Escape: both go back one step; either Enter is Return.
    const char* name = sym == SDLK_AC_BACK ? "Escape" : sym == SDLK_KP_ENTER ? "Return" : SDL_GetKeyName(sym);
    // Keys SDL has no name for are dropped.
    if (!name || !*name) return;
    if (event.type == SDL_KEYDOWN) {
        // A repeat is not a new press, but it does mark the key as held again, for example after a
        // loss of focus cleared it.
        if (!event.key.repeat) keysPressed_.insert(name);
        keysHeld_.insert(name);
    } else {
        keysHeld_.erase(name);
    }
}

void SdlInput::dropFile(const std::string& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    if (SDL_PushEvent(&event) != 1) {
        Log::error("dropped file " + path + " is lost: " + SDL_GetError());
        SDL_free(event.drop.file);
    }
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_DROPFILE:
            if (event.drop.file) {
                droppedFiles_.push_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event);
            break;
        // The renderer keeps its frame on a target texture; a system that drops their
        // contents wants the whole frame drawn again.
        case SDL_RENDER_TARGETS_RESET:
            if (onExpose_) onExpose_();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            addPinch(0, notches);
            break;
        }
        case SDL_MULTIGESTURE:
            // dDist is in units of the touch surface; a full spread reads as the screen's width.
            addPinch(event.mgesture.dDist * shortSide());
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleTouch(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        default:
            break;
    }
}

// Fills in this frame's touch from the finger's queue and returns false if there is none to show.
// A press and a release that arrive together take two frames, Began and then Ended, so the game
// sees even the shortest click.
bool SdlInput::emitFinger(Finger& f, Touch& touch) {
    touch.fingerId = f.id;
    touch.tapCount = f.tapCount;
    if (f.pending.empty()) {
        // Nothing queued and not on show: the finger has no touch this frame.
        if (!f.reported) return false;
        touch.phase = TouchPhase::Stationary;
        touch.position = f.lastReported;
        touch.deltaPosition = {};
        return true;
    }
    Pending first = f.pending.front();
    f.pending.pop_front();
    Vec2 position = first.position;
    auto takeMoves = [&] {
        while (!f.pending.empty() && f.pending.front().phase == TouchPhase::Moved) {
            position = f.pending.front().position;
            f.pending.pop_front();
        }
    };
    if (first.phase == TouchPhase::Began) {
        // Began wins over the moves after it; an Ended after it waits for the next frame.
        takeMoves();
        f.tapCount = first.tapCount;
        f.reported = true;
        touch.phase = TouchPhase::Began;
        touch.tapCount = f.tapCount;
        touch.position = position;
        touch.deltaPosition = {};
        // The next frame's delta is measured from here, after the merged moves.
        f.lastReported = position;
        return true;
    }
    TouchPhase phase = first.phase;
    if (phase == TouchPhase::Moved) {
        takeMoves();
        // Moves followed by a release become one Ended at the release point, whose delta covers
        // the whole way. Moved, Moved, Ended thus takes one frame, not three.
        if (!f.pending.empty() && f.pending.front().phase != TouchPhase::Began) {
            phase = f.pending.front().phase;
            position = f.pending.front().position;
            f.pending.pop_front();
        }
    }
    touch.phase = phase;
    touch.position = position;
    touch.deltaPosition = position - f.lastReported;
    // Moves that end where they began are shown as no movement.
    if (phase == TouchPhase::Moved && touch.deltaPosition == Vec2{}) touch.phase = TouchPhase::Stationary;
    f.lastReported = position;
    // Lets finishFrame() drop the finger, unless a new press already waits in its queue.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) f.reported = false;
    return true;
}

// Runs the pinch through its phases, one step a frame, and adds its two touches to the frame. They
// lie left and right of the pointer and follow it when it moves.
void SdlInput::emitPinch(InputFrame& frame) {
    TouchPhase phase;
    if (!pinch_.active) {
        if (pinchPending_ == 0 && pinchNotches_ == 0) return;
        // The first notch starts the pinch; its step shows as the move of the next frame.
        pinch_.active = true;
        pinch_.idleFrames = 0;
        // The pending steps are left alone here; the next frame applies them to this starting
        // distance.
        pinch_.separation = pinchStartFraction * shortSide();
        phase = TouchPhase::Began;
    } else if (!fingers_.empty()) {
        phase = TouchPhase::Ended;  // a press ends the pinch at once
    } else if (pinchPending_ != 0 || pinchNotches_ != 0) {
        // Notches work as a power, so one up and one down cancel out, provided the limits below
        // did not cut in.
        float spread = pinch_.separation * std::pow(pinchNotchRatio, pinchNotches_) + pinchPending_;
        pinch_.separation = clampf(spread, pinchMinFraction * shortSide(), pinchMaxFraction * shortSide());
        pinchPending_ = 0;
        pinchNotches_ = 0;
        pinch_.idleFrames = 0;
        phase = TouchPhase::Moved;
    } else if (++pinch_.idleFrames >= pinchEndFrames) {
        // A wheel has no release, so enough frames in a row without a step end the pinch; until
        // then it rests as Stationary.
        phase = TouchPhase::Ended;
    } else {
        phase = TouchPhase::Stationary;
    }
    Vec2 half{pinch_.separation / 2, 0};
    Vec2 positions[2] = {pointer_ - half, pointer_ + half};
    for (int i = 0; i < 2; ++i) {
        Touch t;
        t.fingerId = i + 1;
        t.phase = phase;
        t.position = positions[i];
        // Began has no earlier position to measure from. Later deltas include the pointer's own
        // movement as well as the spread.
        t.deltaPosition = phase == TouchPhase::Began ? Vec2{} : positions[i] - pinch_.last[i];
        t.tapCount = 1;
        pinch_.last[i] = positions[i];
        frame.touches.push_back(t);
    }
    if (phase == TouchPhase::Ended) {
        pinch_.active = false;
        // Steps left over when a press ends the pinch are dropped, or they would start a new one.
        pinchPending_ = 0;
        pinchNotches_ = 0;
    }
}

void SdlInput::finishFrame(InputFrame& frame) {
    frame = InputFrame{};
    frame.pointerPosition = pointer_;
    frame.droppedFiles.swap(droppedFiles_);
    bool pinching = pinch_.active || pinchPending_ != 0 || pinchNotches_ != 0;
    emitPinch(frame);
    // While the wheel pinch runs (and in the frame it ends) the real fingers wait.
    if (!pinching) {
        for (auto& f : fingers_) {
            Touch touch;
            if (!emitFinger(f, touch)) continue;
            frame.touches.push_back(touch);
            if (!f.primary) continue;
            frame.pointerPosition = touch.position;
            if (touch.phase == TouchPhase::Began) frame.pointerPressed = true;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                frame.pointerReleased = true;
            } else {
                frame.pointerHeld = true;
            }
        }
        // A finger goes once its Ended is shown and nothing more waits for it.
        fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                      [](const Finger& f) { return !f.down && !f.reported && f.pending.empty(); }),
                       fingers_.end());
    }
    frame.keysPressed = keysPressed_;
    frame.keysHeld = keysHeld_;
    frame.keysHeld.insert(keysPressed_.begin(), keysPressed_.end());
    keysPressed_.clear();
}

bool SdlInput::pump(InputFrame& frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // The frame is filled in even when a quit arrived, so the caller gets a complete one along
    // with false.
    finishFrame(frame);
    return !quit_;
}

}  // namespace dw
