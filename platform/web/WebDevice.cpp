#include "platform/web/WebDevice.hpp"

#include <emscripten.h>

#include "engine/Log.hpp"
#include "engine/RandomRange.hpp"
#include "platform/sdl/SdlDevice.hpp"
#include "platform/sdl/SdlInput.hpp"

namespace dw {

namespace {

EM_JS(int, dwVibrate, (int ms), { return navigator.vibrate ? (navigator.vibrate(ms) ? 1 : 0) : 0; });

// The wake lock is let go by the browser whenever the tab hides; asking again when it shows
// keeps the wish of the game.
EM_JS(void, dwKeepScreenOn, (int on), {
    var s = Module.dwWake || (Module.dwWake = {want : false, lock : null});
    s.want = !!on;
    function take() {
        // This runs on visibility changes as well as on calls from the game, so it has to do
        // nothing when the lock is unwanted, already held or unsupported. A hidden page is skipped
        // because the browser would reject its request.
        if (!s.want || s.lock || !navigator.wakeLock || document.hidden) return;
        navigator.wakeLock.request("screen").then(
            function(lock) {
                // The grant arrives later. If the game dropped its wish meanwhile, the lock goes
                // straight back, since nothing has stored it for a later release.
                if (!s.want) return lock.release();
                s.lock = lock;
                // A stale lock left in the field would make take() return early and never ask
                // again.
                lock.addEventListener(
                    "release", function() { s.lock = null; });
            },
            function(){});
    }
    if (!s.listening) {
        // The flag keeps repeated calls from adding a second listener.
        s.listening = true;
        document.addEventListener("visibilitychange", take);
    }
    if (s.want) {
        take();
    } else if (s.lock) {
        s.lock.release();
        s.lock = null;
    }
});

EM_JS(int, dwOpenTab, (const char* address),
      { return window.open(UTF8ToString(address), "_blank", "noopener") ? 1 : 0; });

EM_JS(int, dwHasShareSheet, (), { return navigator.share ? 1 : 0; });

// Module.dwShared: 0 waiting for the browser, 1 the sheet was shown (or closed by the player),
// 2 copied to the clipboard, 3 not copied.
EM_JS(void, dwShare, (const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    Module.dwShared = 0;
    function report(e) {
        // The player closing the sheet is no failure.
        if (e && e.name != "AbortError") console.error("share " + title + ": " + e);
    }
    function notCopied(e) {
        Module.dwShared = 3;
        console.error("share " + title + ": the link could not be copied: " + e);
    }
    if (navigator.share) {
        navigator.share({title : title, text : body}).catch(report).then(function() { Module.dwShared = 1; });
        return;
    }
    if (!navigator.clipboard || !navigator.clipboard.writeText)
        return notCopied("this browser has no clipboard for pages");
    try {
        navigator.clipboard.writeText(body).then(
            function() { Module.dwShared = 2; }, notCopied);
    } catch (e) {
        notCopied(e);
    }
});

EM_JS(int, dwShareResult, (), { return typeof Module.dwShared == "number" ? Module.dwShared : 1; });

// One hidden file input, made the first time. The file chosen is copied into the page's file
// system as /tmp/photo-N and reaches the game as a file dropped on the canvas, the way the
// desktop takes one. The browser lets a page open the picker only soon after a tap, which
// the game's button is.
EM_JS(void, dwPickPhoto, (), {
    var input = Module.dwPhotoInput;
    if (!input) {
        input = Module.dwPhotoInput = document.createElement("input");
        input.type = "file";
        input.accept = "image/*";
        input.id = "photo-picker";
        input.style.display = "none";
        document.body.appendChild(input);
        input.addEventListener(
            "change", function() {
                var file = input.files && input.files[0];
                if (!file) return;
                file.arrayBuffer().then(
                    function(data) {
                        input.value = "";  // the same photo chosen again is a change again
                        var n = Module.dwPhotos = (Module.dwPhotos || 0) + 1;
                        FS.writeFile("/tmp/photo-" + n, new Uint8Array(data));
                        Module._dwPhotoPicked(n);
                    },
                    function(e) { console.error("photo level: " + file.name + " cannot be read: " + e); });
            });
    }
    input.click();
});

// The bytes become a Blob the page downloads under the name given.
EM_JS(int, dwDownload, (const char* path, const char* name), {
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        console.error("download " + UTF8ToString(path) + ": " + e);
        return 0;
    }
    var fileName = UTF8ToString(name);
    var type = fileName.slice(-4).toLowerCase() == ".png" ? "image/png" : "application/octet-stream";
    var url = URL.createObjectURL(new Blob([bytes], {
        type:
            type
    }));
    var link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(url); }, 60000);
    return 1;
});

// The page shows that the game has ended, with a way to start it again.
EM_JS(void, dwLeavePage, (), {
    if (Module.dwLeave) Module.dwLeave();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dwPhotoPicked(int number) {
    SdlInput::dropFile("/tmp/photo-" + std::to_string(number));
}

// The clock counts milliseconds with a fraction, so the seed is in microseconds: 1234.5 ms gives
// 1234500.
WebDevice::WebDevice() : random_(static_cast<unsigned>(emscripten_get_now() * 1000.0)) {}

void WebDevice::vibrate() { dwVibrate(vibrationMilliseconds); }

void WebDevice::setScreenNeverSleep(bool never) { dwKeepScreenOn(never ? 1 : 0); }

void WebDevice::quit() {
    Log::line("quit: the game stops");
    // Set before leaving, because a tab with no earlier page stays where it is and the flag alone
    // then tells of the quit.
    quit_ = true;
    dwLeavePage();
}

void WebDevice::openUrl(const std::string& address) {
    // The same rule as the desktop: web and mail addresses only.
    if (!SdlDevice::openableAddress(address)) {
        Log::error("open address: \"" + address + "\" is not a web or mail address; not opened");
        return;
    }
    Log::line("open address: " + address);
    if (!dwOpenTab(address.c_str()))
        Log::error("open address: " + address + " could not be opened: the browser blocked the new tab");
}

void WebDevice::share(const std::string& subject, const std::string& text) { dwShare(subject.c_str(), text.c_str()); }

// Makes the same navigator.share test as dwShare(), so true means that no share sheet will open.
bool WebDevice::shareUsesClipboard() const { return dwHasShareSheet() == 0; }

Device::ShareResult WebDevice::lastShare() const {
    switch (dwShareResult()) {
        case 0:
            return ShareResult::Waiting;
        case 2:
            return ShareResult::Copied;
        case 3:
            return ShareResult::NotCopied;
        default:
            return ShareResult::Shown;
    }
}

bool WebDevice::pickPhoto() {
    Log::line("photo level: the file picker opens");
    dwPickPhoto();
    return true;
}

bool WebDevice::offerDownload(const std::string& path, const std::string& name) {
    if (!dwDownload(path.c_str(), name.c_str())) {
        Log::error("download: " + path + " could not be offered as " + name);
        return false;
    }
    Log::line("download: " + name + " offered");
    return true;
}

int WebDevice::randomRange(int minInclusive, int maxExclusive) {
    return randomInRange(random_, minInclusive, maxExclusive);
}

}  // namespace dw
