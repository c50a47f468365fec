// Runs before the game starts, inside the page's module.
//
// The player's saves live in IndexedDB: the folder is mounted and filled from it before
// main() runs, so the settings store opens what the last visit confirmed. Without IndexedDB
// (some private windows) the visit runs on an empty folder and says so.
//
// index.html?script=URL runs that scenario on the virtual clock instead of the game: the
// script is fetched first and handed to the program as its --script argument.
Module["preRun"] = Module["preRun"] || [];

// ---- The player's saves ----
// The store's files live in the page's memory (/save); every change is handed to IndexedDB
// in the same turn of the page, one transaction per frame at most, so a tab closed right
// after a win keeps it. Only the files that changed since the last hand-over are written.
// When the browser drops the database (site data cleared, storage evicted) it is made again
// and everything the page holds is written to it. One tab owns the saves at a time: another
// says so and offers to take over (two owners would each write their own memory over the
// other's progress).
var dwStore = Module["dwStore"] = {
  folder: "/save", storeName: "FILE_DATA", version: 21,  // IDBFS's layout: its load reads it
  db: null, opening: false, sent: {}, dirty: false, scheduled: false, inFlight: 0,
  confirmed: 0, failed: 0, owner: false, loaded: false, retry: 0
};

// Path -> {mtime, size} of what /save holds now.
dwStore.localFiles = function () {
  var files = {};
  var check = [dwStore.folder];
  while (check.length) {
    var dir = check.pop();
    FS.readdir(dir).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = dir + "/" + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) check.push(path);
      files[path] = { mtime: stat.mtime.getTime(), size: stat.size, mode: stat.mode, time: stat.mtime };
    });
  }
  return files;
};

dwStore.open = function () {
  if (dwStore.db || dwStore.opening) return;
  dwStore.opening = true;
  var request;
  try {
    request = indexedDB.open(dwStore.folder, dwStore.version);
  } catch (e) {
    dwStore.opening = false;
    console.error("settings: the browser's storage cannot be opened (" + e + "); saves stay in this page");
    return;
  }
  request.onupgradeneeded = function (e) {
    var db = e.target.result;
    var store = db.objectStoreNames.contains(dwStore.storeName) ? e.target.transaction.objectStore(dwStore.storeName)
                                                                : db.createObjectStore(dwStore.storeName);
    if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    if (e.oldVersion === 0 && dwStore.loaded) {
      console.error("settings: the saves' database was gone from the browser; it is made again with everything this page holds");
    }
    // A new database holds nothing: every file goes to it.
    dwStore.sent = {};
  };
  request.onsuccess = function () {
    dwStore.opening = false;
    var db = dwStore.db = request.result;
    // The browser closes it under us when the site's data is cleared.
    db.onclose = function () {
      console.error("settings: the browser closed the saves' database (site data cleared?); making it again");
      dwStore.lose(db);
    };
    db.onversionchange = function () { db.close(); dwStore.lose(db); };
    dwStore.flush();
  };
  request.onerror = function (e) {
    dwStore.opening = false;
    e.preventDefault();
    dwStore.failed++;
    console.error("settings: the browser's storage cannot be opened (" + request.error + "); trying again");
    dwStore.later();
  };
};

// The connection is gone: the next flush opens the database again and writes every file.
dwStore.lose = function (db) {
  if (dwStore.db !== db) return;
  dwStore.db = null;
  dwStore.sent = {};
  dwStore.dirty = true;
  dwStore.flush();
};

// A failed hand-over is tried again after a pause that grows, up to half a minute.
dwStore.later = function () {
  var wait = Math.min(30000, 250 * Math.pow(2, dwStore.retry++));
  setTimeout(function () { dwStore.dirty = true; dwStore.flush(); }, wait);
};

// Hands what changed in /save to IndexedDB now.
dwStore.flush = function () {
  if (!dwStore.owner || !dwStore.loaded) return;
  if (!dwStore.db) { dwStore.open(); return; }
  var local = dwStore.localFiles();
  var puts = [], removes = [];
  Object.keys(local).sort().forEach(function (path) {
    var f = local[path], s = dwStore.sent[path];
    if (!s || s.mtime !== f.mtime || s.size !== f.size) puts.push(path);
  });
  Object.keys(dwStore.sent).forEach(function (path) { if (!local[path]) removes.push(path); });
  dwStore.dirty = false;
  if (!puts.length && !removes.length) return;
  var tx;
  try {
    tx = dwStore.db.transaction([dwStore.storeName], "readwrite");
  } catch (e) {
    // "The database connection is closing": the site's data was cleared.
    console.error("settings: the saves' database cannot be written (" + e.message + "); making it again");
    dwStore.lose(dwStore.db);
    return;
  }
  var store = tx.objectStore(dwStore.storeName);
  var undo = {};
  puts.forEach(function (path) {
    var f = local[path];
    var entry = { timestamp: f.time, mode: f.mode };
    if (FS.isFile(f.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node).slice();
    store.put(entry, path);
    undo[path] = dwStore.sent[path];
    dwStore.sent[path] = f;
  });
  removes.forEach(function (path) {
    store.delete(path);
    undo[path] = dwStore.sent[path];
    delete dwStore.sent[path];
  });
  dwStore.inFlight++;
  tx.oncomplete = function () {
    dwStore.inFlight--;
    dwStore.confirmed++;
    dwStore.retry = 0;
  };
  tx.onabort = function () {
    dwStore.inFlight--;
    dwStore.failed++;
    console.error("settings: the save to the browser's storage failed (" + (tx.error || "aborted") + "); trying again");
    // What this one carried is not there: the next flush carries it again.
    Object.keys(undo).forEach(function (path) {
      if (undo[path]) dwStore.sent[path] = undo[path]; else delete dwStore.sent[path];
    });
    if (dwStore.db) dwStore.later();
  };
  // Sent to the database now, not when this turn of the page ends: a closing tab keeps it.
  if (tx.commit) tx.commit();
};

// A write of the game: handed over once the current frame is done (one transaction for all
// the frame's writes).
dwStore.saveSoon = function () {
  dwStore.dirty = true;
  if (dwStore.scheduled) return;
  dwStore.scheduled = true;
  Promise.resolve().then(function () {
    dwStore.scheduled = false;
    dwStore.flush();
  });
};

dwStore.saving = function () { return dwStore.dirty || dwStore.inFlight > 0 || dwStore.opening; };

// The tab going away or out of sight: whatever is not handed over yet goes now.
addEventListener("pagehide", function () { if (dwStore.dirty) dwStore.flush(); });
document.addEventListener("visibilitychange", function () {
  if (document.hidden && dwStore.dirty) dwStore.flush();
});

// ---- One tab at a time ----
// The tab that holds the lock owns the saves. A tab that finds it taken offers to take over:
// it asks the owner (BroadcastChannel) to hand its last writes over and let go, and takes the
// lock when the owner has; an owner that does not answer (a frozen tab) has it taken from it.
var dwOwner = Module["dwOwner"] = { lockName: "dapplewick-saves", release: null, held: false, stealAfterMs: 3000 };

dwOwner.notice = function (text, button, action) {
  var box = document.getElementById("dw-notice");
  if (!box) return;
  box.querySelector("p").textContent = text;
  var b = box.querySelector("button");
  b.textContent = button;
  b.onclick = action;
  box.hidden = false;
};

dwOwner.hideNotice = function () {
  var box = document.getElementById("dw-notice");
  if (box) box.hidden = true;
};

// This tab stops: its game, its sound and its saves; the page says where the game went.
dwOwner.stop = function () {
  if (!dwStore.owner) return;
  dwStore.owner = false;
  console.log("settings: the game is open in another tab; this one stops");
  if (Module["pauseMainLoop"]) Module["pauseMainLoop"]();
  if (Module["SDL2"] && Module["SDL2"].audioContext) Module["SDL2"].audioContext.suspend();
  dwOwner.notice("Dapplewick is now open in another tab.", "Play here", function () {
    sessionStorage.setItem("dw-take-over", "1");
    location.reload();
  });
};

dwOwner.take = function (then) {
  var done = false;
  function hold() {
    if (done) return;
    done = true;
    dwOwner.held = true;
    dwStore.owner = true;
    dwOwner.hideNotice();
    then();
    return new Promise(function (release) { dwOwner.release = release; });
  }
  function lost(e) {
    if (!dwOwner.held) {
      console.error("settings: the saves cannot be owned by this tab (" + e + ")");
      return;
    }
    dwOwner.held = false;
    dwOwner.stop();
  }
  var steal = null;
  // Queued behind the owner: granted when it lets go, or when its tab closes.
  function wait() {
    navigator.locks.request(dwOwner.lockName, function () {
      clearTimeout(steal);
      return hold();
    }).catch(lost);
  }
  function takeOver() {
    sessionStorage.removeItem("dw-take-over");
    dwOwner.hideNotice();
    console.log("settings: taking the game over from the other tab");
    if (dwOwner.channel) dwOwner.channel.postMessage("take-over");
    steal = setTimeout(function () {
      if (!done) navigator.locks.request(dwOwner.lockName, { steal: true }, hold).catch(lost);
    }, dwOwner.stealAfterMs);
  }
  if ("BroadcastChannel" in window) {
    dwOwner.channel = new BroadcastChannel(dwOwner.lockName);
    dwOwner.channel.onmessage = function (e) {
      if (e.data !== "take-over" || !dwOwner.held) return;
      // The last writes are handed over before the lock goes: the new owner reads after them.
      dwStore.flush();
      dwOwner.held = false;
      dwOwner.stop();
      if (dwOwner.release) dwOwner.release();
    };
  }
  navigator.locks.request(dwOwner.lockName, { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    wait();
    if (sessionStorage.getItem("dw-take-over")) return takeOver();
    console.log("settings: the game is open in another tab");
    dwOwner.notice("Dapplewick is open in another tab.", "Play here", takeOver);
  }).catch(lost);
};

Module["preRun"].push(function () {
  // A scenario keeps its own folder: it owns nothing of the player's.
  if (new URLSearchParams(location.search).get("script")) return;
  FS.mkdir(dwStore.folder);
  try {
    FS.mount(IDBFS, {}, dwStore.folder);
  } catch (e) {
    console.error("settings: the browser's storage cannot be used (" + e + "); nothing is kept after this visit");
    return;
  }
  addRunDependency("dw-saves");
  function load() {
    FS.syncfs(true, function (err) {
      if (err) console.error("settings: the saved settings could not be read (" + err + "); this visit starts fresh");
      // What was read is what the database holds.
      dwStore.sent = err ? {} : dwStore.localFiles();
      dwStore.loaded = true;
      removeRunDependency("dw-saves");
    });
  }
  if (navigator.locks) {
    dwOwner.take(load);
  } else {
    console.error("settings: this browser cannot tell the game's tabs apart; two tabs would overwrite each other's saves");
    dwStore.owner = true;
    load();
  }
});

Module["preRun"].push(function () {
  var params = new URLSearchParams(location.search);
  var script = params.get("script");
  if (!script) return;
  addRunDependency("dw-script");
  var url = new URL(script, location.href);
  var name = "/scenario/" + (url.pathname.split("/").pop() || "script");
  function text(address) {
    return fetch(address, { cache: "no-store" }).then(function (response) {
      if (!response.ok) throw new Error(address + ": HTTP " + response.status);
      return response.text();
    });
  }
  function put(path, body) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
    FS.writeFile(path, body);
  }
  // The scenarios' fixtures ("@FIXTURES@" in a "#!" line) sit beside the script, as in the
  // repository: the build serves them with a list.
  var fixtures = new URL("scenario-fixtures/", location.href);
  text(url)
    .then(function (body) {
      put(name, body);
      return text(new URL("files.txt", fixtures));
    })
    .then(function (list) {
      return Promise.all(list.split("\n").filter(Boolean).map(function (file) {
        return fetch(new URL(file, fixtures)).then(function (r) { return r.arrayBuffer(); }).then(function (b) {
          put("/scenario/fixtures/" + file, new Uint8Array(b));
        });
      }));
    })
    .catch(function (e) {
      console.error("scenario " + url + ": " + e.message);
    })
    .then(function () {
      // The array the runtime already took from the page (see index.html): filled, not replaced.
      Module["arguments"].push("--headless", "--script", name);
      removeRunDependency("dw-script");
    });
});

// ---- A hidden tab is silent ----
// The game's clock stops while the tab is hidden; its sound stops too, and the audio
// context is let go of so the phone's audio hardware can sleep. It resumes when the tab
// shows again, only if it was playing before (the browser's own rule holds sound back until
// the first touch).
(function () {
  var wasRunning = false;
  document.addEventListener("visibilitychange", function () {
    var audio = Module["SDL2"] && Module["SDL2"].audioContext;
    // A tab that handed the game to another stays silent.
    if (!audio || (dwStore.loaded && !dwStore.owner)) return;
    if (document.hidden) {
      wasRunning = audio.state === "running";
      if (wasRunning) audio.suspend();
    } else if (wasRunning) {
      audio.resume();
    }
  });
})();

// ---- Level pictures ----
// Fetched into the page's files the first time the game asks for one. A fetch that fails is
// tried again after a pause that doubles up to half a minute, and at once when the browser
// says it is back online; meanwhile the game sees it as failed (and says so). The page keeps
// the last `kept` files it was asked for and forgets the older ones (the game asks again for
// a forgotten one and gets it from the service worker's cache), so a long session does not
// hold every picture it ever showed.
var dwAssets = Module["dwAssets"] = { state: {}, errors: {}, urls: {}, tries: {}, pending: 0, order: [], kept: 48 };

dwAssets.fetch = function (url, file) {
  dwAssets.urls[file] = url;
  dwAssets.state[file] = 1;
  dwAssets.pending++;
  fetch(url)
    .then(function (response) {
      if (!response.ok) throw "HTTP " + response.status;
      return response.arrayBuffer();
    })
    .then(function (bytes) {
      FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
      FS.writeFile(file, new Uint8Array(bytes));
      dwAssets.pending--;
      dwAssets.state[file] = 2;
      delete dwAssets.tries[file];
      dwAssets.touch(file);
    })
    .catch(function (e) {
      dwAssets.pending--;
      dwAssets.state[file] = 3;
      dwAssets.errors[file] = String((e && e.message) || e);
      var tries = dwAssets.tries[file] = (dwAssets.tries[file] || 0) + 1;
      setTimeout(function () { dwAssets.retry(file); }, Math.min(30000, 1000 * Math.pow(2, tries - 1)));
    });
};

dwAssets.retry = function (file) {
  if (dwAssets.state[file] === 3) dwAssets.fetch(dwAssets.urls[file], file);
};

addEventListener("online", function () { Object.keys(dwAssets.state).forEach(dwAssets.retry); });

dwAssets.touch = function (file) {
  var i = dwAssets.order.indexOf(file);
  if (i === dwAssets.order.length - 1 && i >= 0) return;
  if (i >= 0) dwAssets.order.splice(i, 1);
  dwAssets.order.push(file);
  while (dwAssets.order.length > dwAssets.kept) {
    var old = dwAssets.order.shift();
    try { FS.unlink(old); } catch (e) {}
    delete dwAssets.state[old];
    delete dwAssets.urls[old];
    delete dwAssets.errors[old];
  }
};

// ---- What the other screens need ----
// The page's data file holds only what the first frame shows; the sprites, sounds, music,
// level data and typeface of the other screens come in a second one (later.data, written by
// the build with its loader, later.js), fetched once the first frame is on the canvas so the
// splash plays over its download. A failed fetch is tried again after a pause that doubles up
// to half a minute, and at once when the browser is back online; from the second failure the
// page says the game needs a connection, with a button to try at once. The splash waits for it
// before it opens the home screen (state 2); a scenario waits for it before it starts.
var dwLater = Module["dwLater"] = { data: "later.data", loader: "later.js", state: 0, tries: 0, bytes: null, waiting: null,
  noticeShown: false };

dwLater.start = function () {
  if (dwLater.state === 1 || dwLater.state === 2) return;
  dwLater.state = 1;
  fetch(dwLater.data)
    .then(function (response) {
      if (!response.ok) throw new Error(dwLater.data + ": HTTP " + response.status);
      return response.arrayBuffer();
    })
    .then(function (bytes) {
      dwLater.bytes = bytes;
      return new Promise(function (resolve, reject) {
        var script = document.createElement("script");
        script.src = dwLater.loader;
        // The loader unpacks the bytes handed to it here into the page's files as it runs.
        script.onload = resolve;
        script.onerror = function () { reject(new Error(dwLater.loader + " could not be loaded")); };
        document.head.appendChild(script);
      });
    })
    .then(function () {
      dwLater.bytes = null;
      dwLater.state = 2;
      console.log("the other screens' files are in");
      if (dwLater.noticeShown) dwOwner.hideNotice();
      if (dwLater.waiting) dwLater.waiting();
    })
    .catch(function (e) {
      dwLater.state = 3;
      var wait = Math.min(30000, 1000 * Math.pow(2, dwLater.tries++));
      console.error("the other screens' files could not be fetched (" + e.message + "); trying again in " + wait / 1000 + " s");
      setTimeout(dwLater.start, wait);
      // A second failure is no passing hiccup: the player learns why the splash stays.
      if (dwLater.tries >= 2 && !dwLater.noticeShown) {
        dwLater.noticeShown = true;
        dwOwner.notice("Dapplewick needs a connection to finish loading.", "Try again", function () {
          dwOwner.hideNotice();
          dwLater.noticeShown = false;
          dwLater.start();
        });
      }
    });
};

Module["getPreloadedPackage"] = function (name) {
  return name === dwLater.data ? dwLater.bytes : null;
};

addEventListener("online", function () { if (dwLater.state === 3) dwLater.start(); });

// A scenario jumps straight to any screen: the files come before it starts.
Module["preRun"].push(function () {
  if (!new URLSearchParams(location.search).get("script")) return;
  addRunDependency("dw-later");
  dwLater.waiting = function () { removeRunDependency("dw-later"); };
  dwLater.start();
});

// ---- The phone's Back, and leaving ----
// Back goes back one screen, as Escape does in the window: the page keeps one history entry
// of its own ahead of where it came from, and a Back that takes it is handed to the game as
// Escape (the home screen's Escape asks whether to leave). The entry is made at the first
// touch or key, as browsers skip entries a page made without one.
(function () {
  var guarded = false;
  function guard() {
    if (guarded || Module["dwLeft"]) return;
    guarded = true;
    history.pushState({ dwBack: true }, "");
  }
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) { addEventListener(type, guard, true); });
  addEventListener("popstate", function () {
    if (!guarded || Module["dwLeft"]) return;
    guarded = false;
    console.log("back: handed to the game as Escape");
    ["keydown", "keyup"].forEach(function (type) {
      dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true }));
    });
    guard();
  });
})();

// The game has ended (the player chose to leave): the page says so and can start it again.
// Once the game's last writes (it checkpoints as it ends) are handed over, the saves are let
// go, so another tab may take them.
Module["dwLeave"] = function () {
  Module["dwLeft"] = true;
  setTimeout(function () {
    dwStore.flush();
    dwStore.owner = false;
    if (dwOwner.release) dwOwner.release();
  }, 1000);
  if (Module["SDL2"] && Module["SDL2"].audioContext) Module["SDL2"].audioContext.suspend();
  dwOwner.notice("Thanks for playing Dapplewick.", "Play again", function () { location.reload(); });
  console.log("left: the game has ended");
};

// ---- The loading bar ----
// The program is fetched here rather than by the runtime, to count its bytes as they come
// (the runtime reports only the data file's); it is still compiled while it downloads. The
// build writes the two files' sizes into the page (Module.dwSizes).
if (typeof WebAssembly == "object" && WebAssembly.instantiateStreaming && window.ReadableStream) {
  Module["instantiateWasm"] = function (imports, receive) {
    var total = (Module["dwSizes"] && Module["dwSizes"].program) || 0;
    fetch(locateFile("index.wasm"), { credentials: "same-origin" })
      .then(function (response) {
        if (!response.ok) throw new Error("index.wasm: HTTP " + response.status);
        var counted = 0;
        var reader = response.body.getReader();
        var body = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) return controller.close();
              counted += part.value.length;
              if (Module.dwProgress && total) Module.dwProgress("program", Math.min(counted, total), total);
              controller.enqueue(part.value);
            });
          }
        });
        return WebAssembly.instantiateStreaming(new Response(body, { headers: { "Content-Type": "application/wasm" } }), imports);
      })
      .then(function (result) { receive(result.instance, result.module); })
      .catch(function (e) {
        console.error("the program could not be loaded: " + e);
        abort(e);
      });
    return {};
  };
}
