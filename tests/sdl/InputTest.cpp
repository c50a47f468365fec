// SdlInput fed with synthetic SDL events: one InputFrame per pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.hpp"
#include "platform/sdl/SdlInput.hpp"

namespace dw {
namespace {

// 200 x 100 pixels.
class InputTest : public ::testing::Test {
protected:
    // SDL's event queue belongs to the whole process, so whatever an earlier test left in it is
    // dropped before this one pumps.
    void SetUp() override {
        input = std::make_unique<SdlInput>();
        input->setScreenSize(200, 100);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // SDL copies the event into its queue, so a local one can be pushed, and pushed again. A
    // return of 1 means queued; 0 means that a filter dropped it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Coordinates are the window's, with y down, while an InputFrame has y up: on the 100 pixel
    // high screen y = 20 comes out as 80. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that
    // SDL made from a touch.
    static void button(bool down, int x, int y, int clicks = 1, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        push(e);
    }
    // The relative fields stay zero, so the deltas the tests expect can only come from the
    // positions.
    static void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives the wheel both as whole notches and as a precise float; a fraction of a notch
    // becomes 0 in the whole one.
    static void wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
    }
    // A finger's place is a fraction of the window, not pixels: (0.5, 0.25) on 200 x 100 is (100,
    // 75) with y up.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 77;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // The modifiers stay zero, so a Return pushed here is one without Alt.
    static void key(bool down, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    static void window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        push(e);
    }

    // One call is one frame of the game: it pumps what was pushed since the last call and keeps
    // the pump's answer in `running`, which turns false on a quit.
    InputFrame next() {
        InputFrame f;
        running = input->pump(f);
        return f;
    }

    std::unique_ptr<SdlInput> input;
    bool running = true;
};

// A press and a release that arrive together are spread over two frames. Shown in one, the touch
// would have no Began frame for the game to react to.
TEST_F(InputTest, ClickInsideOneFrameShowsBeganThenEndedNextFrameWithYUp) {
    button(true, 10, 20);
    button(false, 10, 20);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[0].tapCount, 1);
    EXPECT_EQ(f.touches[0].position, (Vec2{10, 80}));
    EXPECT_TRUE(f.pointerPressed);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_FALSE(f.pointerReleased);
    EXPECT_EQ(f.pointerPosition, (Vec2{10, 80}));

    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f.pointerReleased);
    EXPECT_FALSE(f.pointerPressed);
    EXPECT_FALSE(f.pointerHeld);

    f = next();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.pointerReleased);
    EXPECT_EQ(f.pointerPosition, (Vec2{10, 80})) << "the pointer stays where it was";
}

TEST_F(InputTest, DoubleClickCarriesTapCountTwoToItsEnd) {
    button(true, 50, 50, 1);
    button(false, 50, 50, 1);
    // The first click needs both frames, one for Began and one for Ended, before the second press
    // can start a touch of its own.
    next();
    next();
    button(true, 50, 50, 2);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].tapCount, 2);
    button(false, 50, 50, 2);
    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f.touches[0].tapCount, 2);
}

TEST_F(InputTest, DragMovesWithDeltasAndHoldsStationary) {
    button(true, 10, 10);
    motion(12, 10);  // Began wins: it shows at the last place of its frame
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[0].position, (Vec2{12, 90}));

    // Motions within one frame merge into one move, measured from the place last shown: from (12,
    // 90) to (20, 85) is (8, -5).
    motion(15, 12);
    motion(20, 15);
    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f.touches[0].position, (Vec2{20, 85}));
    EXPECT_EQ(f.touches[0].deltaPosition, (Vec2{8, -5}));
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_FALSE(f.pointerPressed);

    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(f.touches[0].deltaPosition, (Vec2{0, 0}));
    EXPECT_TRUE(f.pointerHeld);

    // Motion in the frame of the release is not lost: the Ended touch carries it, here 30 - 20 =
    // 10 to the right.
    motion(30, 15);
    button(false, 30, 15);
    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f.touches[0].deltaPosition, (Vec2{10, 0}));
    EXPECT_TRUE(f.pointerReleased);
}

TEST_F(InputTest, MotionWithoutAButtonOnlyMovesThePointer) {
    motion(40, 30);
    InputFrame f = next();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.pointerPosition, (Vec2{40, 70}));
}

TEST_F(InputTest, HighDpiScalesWindowCoordinatesToPixels) {
    // The first pair is the size in pixels, the second the window's own size, so the scale is 2: x
    // = 10 becomes 20, and y = 20 becomes 40 from the top, which is 200 - 40 = 160 with y up.
    input->setScreenSize(400, 200, 200, 100);
    button(true, 10, 20);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].position, (Vec2{20, 160}));
}

// The finger events already report such a touch, so counting its mouse events as well would give
// two touches for one finger. The motion between them is an ordinary one and, with no button held,
// only moves the pointer.
TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
    button(true, 10, 10, 1, SDL_TOUCH_MOUSEID);
    motion(10, 10);
    button(false, 10, 10, 1, SDL_TOUCH_MOUSEID);
    InputFrame f = next();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.pointerPressed);
}

TEST_F(InputTest, WheelPinchesAboutThePointerWithGrowingSeparation) {
    motion(100, 50);  // the pointer at (100, 50) in y-up pixels too
    next();
    // A notch is played as two fingers, numbered 1 and 2 because 0 is the mouse. Their first frame
    // shows the spread they start from, and the notch's own step follows a frame later, so the
    // game has something to measure the growth against.
    wheel(1);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].fingerId, 1);
    EXPECT_EQ(f.touches[1].fingerId, 2);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Began);
    EXPECT_FALSE(f.pointerPressed) << "no mouse finger while pinching";
    auto separation = [](const InputFrame& fr) { return (fr.touches[1].position - fr.touches[0].position).length(); };
    auto middle = [](const InputFrame& fr) { return (fr.touches[0].position + fr.touches[1].position) / 2; };
    float s0 = separation(f);
    EXPECT_LT((middle(f) - Vec2{100, 50}).length(), 1e-3f);

    f = next();  // the first notch's step
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    float s1 = separation(f);
    EXPECT_GT(s1, s0);
    // Each finger takes half of the growth, in opposite directions, which keeps the middle on the
    // pointer.
    EXPECT_NEAR(f.touches[1].deltaPosition.x, (s1 - s0) / 2, 1e-3f);
    EXPECT_NEAR(f.touches[0].deltaPosition.x, -(s1 - s0) / 2, 1e-3f);

    wheel(1);
    f = next();
    float s2 = separation(f);
    // The step is a factor, not a length: with five notches doubling the spread, one notch
    // multiplies it by about 1.149 whatever the spread is by then.
    EXPECT_NEAR(s2 / s1, s1 / s0, 1e-4f) << "a fixed ratio per notch";
    EXPECT_NEAR(std::pow(s1 / s0, 5.0f), 2.0f, 1e-3f) << "five notches double the spread, and so the zoom";
    EXPECT_LT((middle(f) - Vec2{100, 50}).length(), 1e-3f);

    wheel(-1);
    f = next();
    EXPECT_LT(separation(f), s2) << "wheel down pinches in";

    // The wheel stops: the fingers hold, then lift a few frames later.
    int stationary = 0;
    // Each frame without a wheel event shows the fingers stationary until the one numbered
    // pinchEndFrames, which ends them; hence one stationary frame fewer than that. The limit of
    // 100 stops the loop if they never lift.
    for (;;) {
        f = next();
        ASSERT_EQ(f.touches.size(), 2u);
        if (f.touches[0].phase == TouchPhase::Ended) break;
        EXPECT_EQ(f.touches[0].phase, TouchPhase::Stationary);
        ASSERT_LT(++stationary, 100);
    }
    EXPECT_EQ(stationary, SdlInput::pinchEndFrames - 1);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Ended);
    EXPECT_TRUE(next().touches.empty());
}

// The press is held back for a frame so that the pinch's fingers can end first; the game never
// sees the mouse finger beside them.
TEST_F(InputTest, APressEndsTheWheelPinchBeforeTheMouseFingerShows) {
    wheel(1);
    next();
    button(true, 10, 10);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(f.pointerPressed);
    wheel(1);  // ignored while the button is down
    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(f.pointerPressed);
}

TEST_F(InputTest, TrackpadPinchGestureDrivesTheSamePinch) {
    SDL_Event e{};
    e.type = SDL_MULTIGESTURE;
    e.mgesture.dDist = 0.05f;
    e.mgesture.numFingers = 2;
    // As with the wheel, growth can only be seen from the second frame on, so the same event is
    // pushed twice and the two spreads are compared.
    push(e);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    float s0 = (f.touches[1].position - f.touches[0].position).length();
    push(e);
    f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_GT((f.touches[1].position - f.touches[0].position).length(), s0);
}

TEST_F(InputTest, TouchScreenFingersHaveTheirOwnIdsAndTheFirstDrivesThePointer) {
    finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f);
    InputFrame f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].position, (Vec2{100, 75}));
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(f.pointerPressed);
    EXPECT_EQ(f.pointerPosition, (Vec2{100, 75}));

    // Finger 501 goes from 0.5 to 0.6 of 200 pixels, a move of 20. The lengths are compared with a
    // tolerance because the fractions are not exact as floats.
    finger(SDL_FINGERDOWN, 502, 0.1f, 0.5f);
    finger(SDL_FINGERMOTION, 501, 0.6f, 0.25f);
    f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_LT((f.touches[0].deltaPosition - Vec2{20, 0}).length(), 1e-3f);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Began);
    EXPECT_NE(f.touches[0].fingerId, f.touches[1].fingerId);
    EXPECT_FALSE(f.pointerPressed) << "the second finger is not the pointer";
    EXPECT_LT((f.pointerPosition - Vec2{120, 75}).length(), 1e-3f);

    // Lifting the second finger is no release of the pointer, which follows finger 501 until that
    // one lifts.
    finger(SDL_FINGERUP, 502, 0.1f, 0.5f);
    f = next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(f.pointerReleased);
    finger(SDL_FINGERUP, 501, 0.6f, 0.25f);
    f = next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.pointerReleased);
    EXPECT_TRUE(next().touches.empty());
}

// SDL's finger events carry no click count, so SdlInput has to tell a double tap itself, from the
// time and the distance between two taps. The first tap is drained in two frames, Began and Ended,
// before the second goes down.
TEST_F(InputTest, TouchDoubleTapNeedsToBeCloseInSpace) {
    struct Case {
        float secondX;
        int tapCount;
    };
    // 0.05 of 200 px = 10 px away; 0.2 = 40 px away.
    for (Case c : {Case{0.55f, 2}, Case{0.7f, 1}}) {
        finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
        finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
        next();
        next();
        finger(SDL_FINGERDOWN, 9, c.secondX, 0.5f);
        InputFrame f = next();
        ASSERT_EQ(f.touches.size(), 1u);
        EXPECT_EQ(f.touches[0].tapCount, c.tapCount) << c.secondX;
        finger(SDL_FINGERUP, 9, c.secondX, 0.5f);
        next();
        next();
        SDL_Delay(SdlInput::doubleTapMilliseconds + 20);  // so the next case starts afresh
    }
}

TEST_F(InputTest, KeysPressOnceAndHoldUntilReleased) {
    key(true, SDLK_DELETE);
    key(true, SDLK_ESCAPE);
    InputFrame f = next();
    EXPECT_EQ(f.keysPressed, (std::set<std::string>{"Delete", "Escape"}));
    EXPECT_TRUE(f.keysHeld.count("Delete"));
    // A repeat is not a new press: Delete stays held but must not appear among the pressed keys
    // again.
    key(true, SDLK_DELETE, true);  // auto-repeat
    key(false, SDLK_ESCAPE);
    f = next();
    EXPECT_TRUE(f.keysPressed.empty());
    EXPECT_EQ(f.keysHeld, (std::set<std::string>{"Delete"}));
    key(true, SDLK_SPACE);
    key(false, SDLK_SPACE);  // tapped within a frame: still seen
    f = next();
    EXPECT_EQ(f.keysPressed, (std::set<std::string>{"Space"}));
    key(true, SDLK_AC_BACK);  // Android's back key goes back as Escape does
    key(true, SDLK_KP_ENTER);
    f = next();
    EXPECT_EQ(f.keysPressed, (std::set<std::string>{"Escape", "Return"}));
    // Delete, Escape and Return are still down here. Once the focus is gone their releases may go
    // to another window, so they have to be let go now or they would stay held.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(next().keysHeld.empty());
    // The fullscreen switch is the window's own: Return pressed with Alt, or F11, never
    // reaches the game (where Return would press the screen's main button).
    for (SDL_Keycode code : {SDLK_RETURN, SDLK_KP_ENTER}) {
        // Built by hand because key() cannot set a modifier.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = KMOD_LALT;
        push(e);
    }
    key(true, SDLK_F11);
    f = next();
    EXPECT_TRUE(f.keysPressed.empty());
    EXPECT_TRUE(f.keysHeld.empty());
}

TEST_F(InputTest, WindowEventsReportResizePauseExposeAndQuit) {
    std::vector<std::pair<int, int>> sizes;
    std::vector<bool> pauses;
    int exposed = 0;
    // The callbacks write to locals of this test, so nothing may pump this input once the body has
    // ended.
    input->setResizeCallback([&](int w, int h) { sizes.emplace_back(w, h); });
    input->setPauseCallback([&](bool p) { pauses.push_back(p); });
    input->setExposeCallback([&] { ++exposed; });
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500);
    window(SDL_WINDOWEVENT_MINIMIZED);
    // Minimized twice, yet the pause is reported once: the callback is told of changes, not of
    // every event.
    window(SDL_WINDOWEVENT_MINIMIZED);
    next();
    EXPECT_TRUE(input->paused());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_EXPOSED);
    // The pair a phone sends when the app leaves the screen and comes back; it pauses and resumes
    // just as minimizing and restoring do.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);
    background.type = SDL_APP_DIDENTERFOREGROUND;
    push(background);
    // Render targets that lost their contents ask for a whole frame, as an exposed window does.
    SDL_Event targetsReset{};
    targetsReset.type = SDL_RENDER_TARGETS_RESET;
    push(targetsReset);
    next();
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{300, 500}}));
    // The new size is also taken over by the input itself, which needs the height to turn y
    // around.
    EXPECT_EQ(input->pixelHeight(), 500);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(exposed, 2);
    EXPECT_TRUE(running);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    next();
    EXPECT_FALSE(running);
    EXPECT_TRUE(input->quitRequested());
}

// The window's shapes a player meets, each with the canvas fitted as the platforms fit it. A
// press in a bar is no touch (three of them would otherwise lose a level as misses); presses
// on both pictures arrive where they were made, and a drag that leaves the canvas goes on.
TEST_F(InputTest, APressBegunInALetterboxBarIsNoTouchOfTheGame) {
    struct Shape {
        const char* name;
        int w, h;
    };
    // The pictures' centres on the canvas, in canvas units from its centre (the gameplay layout).
    const float pictureYs[] = {388.5f, -380.5f};
    for (Shape shape : {Shape{"9:16", 540, 960}, Shape{"4:3", 800, 600}, Shape{"16:9", 960, 540},
                        Shape{"fullscreen landscape", 1920, 1080}, Shape{"tall phone", 540, 1200}}) {
        SCOPED_TRACE(shape.name);
        // A new input for each shape, so that no touch, pointer place or canvas of the last one is
        // carried over.
        input = std::make_unique<SdlInput>();
        input->setScreenSize(shape.w, shape.h);
        Camera camera;
        camera.setScreenSize(shape.w, shape.h);
        // The part of the window that the canvas covers, in pixels. Only this rectangle tells the
        // input where the bars are.
        const Rect canvas = camera.viewport();
        input->setCanvas(canvas);
        // Window coordinates (y down) of the middle of each bar there is.
        std::vector<std::pair<int, int>> bars;
        const int midX = shape.w / 2, midY = shape.h / 2;
        // Less than a pixel is rounding, not a bar. On the tall phone, a 540 x 960 canvas in 540 x
        // 1200 starts at y = 120, so the bars are pressed at y = 60 and y = 1139.
        if (canvas.x >= 1) {
            bars.push_back({static_cast<int>(canvas.x / 2), midY});
            bars.push_back({shape.w - 1 - static_cast<int>(canvas.x / 2), midY});
        }
        if (canvas.y >= 1) {
            bars.push_back({midX, static_cast<int>(canvas.y / 2)});
            bars.push_back({midX, shape.h - 1 - static_cast<int>(canvas.y / 2)});
        }
        // Makes sure that bars were found for every other shape; with an empty list the loop below
        // would pass without testing anything.
        EXPECT_EQ(bars.empty(), std::string(shape.name) == "9:16");
        for (auto [x, y] : bars) {
            SCOPED_TRACE("bar at " + std::to_string(x) + "," + std::to_string(y));
            button(true, x, y);
            motion(midX, midY);  // into the canvas: still the press of a bar
            button(false, midX, midY);
            // The pointer goes back over the bar so that the wheel turns there; that must not
            // start a pinch either.
            motion(x, y);
            wheel(1);
            finger(SDL_FINGERDOWN, 5, static_cast<float>(x) / static_cast<float>(shape.w),
                   static_cast<float>(y) / static_cast<float>(shape.h));
            finger(SDL_FINGERUP, 5, static_cast<float>(x) / static_cast<float>(shape.w),
                   static_cast<float>(y) / static_cast<float>(shape.h));
            // One frame would not be enough: a press and its release are shown in successive
            // frames, so a touch let through could still appear in the second.
            for (int i = 0; i < 3; ++i) {
                InputFrame f = next();
                EXPECT_TRUE(f.touches.empty()) << "frame " << i;
                EXPECT_FALSE(f.pointerPressed || f.pointerReleased || f.pointerHeld) << "frame " << i;
            }
        }
        for (float pictureY : pictureYs) {
            // The picture's centre in pixels with y up; the next line turns it into the window's y
            // down and rounds it, since a mouse event holds whole numbers.
            Vec2 at{canvas.x + canvas.w / 2, canvas.y + canvas.h / 2 + pictureY * camera.pixelsPerCanvasUnit()};
            int x = static_cast<int>(std::lround(at.x)), y = shape.h - static_cast<int>(std::lround(at.y));
            SCOPED_TRACE("picture at " + std::to_string(x) + "," + std::to_string(y));
            button(true, x, y);
            InputFrame f = next();
            ASSERT_EQ(f.touches.size(), 1u);
            EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
            EXPECT_TRUE(f.pointerPressed);
            // Compared with the rounded place that was pressed, turned back to y up, not with the
            // exact centre.
            EXPECT_EQ(f.touches[0].position, (Vec2{static_cast<float>(x), static_cast<float>(shape.h - y)}));
            // Out to the window's corner, which lies in a bar wherever there are bars.
            motion(0, 0);
            f = next();
            ASSERT_EQ(f.touches.size(), 1u);
            EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
            // Where a touch began decides whose it is, so a release in a bar still ends a touch
            // begun on the canvas. Dropping it would leave the finger held.
            button(false, 0, 0);
            f = next();
            ASSERT_EQ(f.touches.size(), 1u);
            EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
            EXPECT_TRUE(f.pointerReleased);
            next();
        }
    }
}

}  // namespace
}  // namespace dw
