#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace dw {

struct Picture;

// The desktop window: resizable, high-DPI aware, portrait by default like a phone. A renderer
// made on it must be destroyed before it.
class SdlWindow {
public:
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;
    static constexpr int minimumWidth = 270;
    static constexpr int minimumHeight = 480;
    // Past this a window costs gigabytes of drawing surface, and at 32767 pixels a software
    // OpenGL driver crashes inside its renderer: no picture of the game needs more.
    static constexpr int maximumWidth = 8192;
    static constexpr int maximumHeight = 8192;

    // Starts SDL's video subsystem; nullptr (logged) when there is no display to open on.
    // Why no window can be shown, before SDL is asked: neither an X nor a Wayland display is
    // named and no video driver is chosen (SDL would fall back to its offscreen driver and the
    // game would run where nobody sees it). Empty when there is a display to try.
    static std::string missingDisplay();

    static std::unique_ptr<SdlWindow> create(int width = defaultWidth, int height = defaultHeight,
                                             const std::string& title = "Dapplewick");
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // Keeps the window between the minimum and the maximum size. Called once its renderer is
    // made: SDL makes the window again for a renderer of another kind (OpenGL on X11), and
    // the new window has lost what the desktop was told about its sizes.
    void keepMinimumSize() const;
    // A desktop without a window manager (or a program) may resize a window past what it was
    // told: true when the window is larger than the maximum, after asking for the maximum.
    bool shrinkToMaximum() const;
    // Drawable pixels: the renderer's output size once one is attached, else the window's
    // size in pixels. What Camera::main().setScreenSize wants.
    void pixelSize(int& width, int& height) const;
    // The size in window coordinates (what mouse events use; smaller on a high-DPI screen).
    void size(int& width, int& height) const;
    unsigned id() const;
    // A modal message over the window; returns when the player closes it.
    void showError(const std::string& text) const;
    // One refresh of the display the window is on: what one frame may take when the
    // renderer does not wait for vsync. 1/60 s where the display does not say.
    double refreshSeconds() const;
    // The picture the desktop shows for the window (its task bar entry, its switcher tile).
    void setIcon(const Picture& picture) const;

private:
    explicit SdlWindow(SDL_Window* window) : window_(window) {}
    static void fitUsableArea(int& width, int& height);
    SDL_Window* window_;
};

}  // namespace dw
