// Runs before the game starts, inside the page's module.
//
// The player's saves live in IndexedDB: the folder is mounted and filled from it before
// main() runs, so the settings store opens what the last visit confirmed. Without IndexedDB
// (some private windows) the visit runs on an empty folder and says so.
//
// index.html?script=URL runs that scenario on the virtual clock instead of the game: the
// script is fetched first and handed to the program as its --script argument.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/save");
  try {
    FS.mount(IDBFS, {}, "/save");
  } catch (e) {
    console.error("settings: the browser's storage cannot be used (" + e + "); nothing is kept after this visit");
    return;
  }
  addRunDependency("dw-saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("settings: the saved settings could not be read (" + err + "); this visit starts fresh");
    removeRunDependency("dw-saves");
  });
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
