// The page as an app: its service worker (sw.js) keeps the build's files for play
// without a network. When a new build's worker has its files, it takes over at once
// if no game is being played (the page is loading or on the title, and loads again
// from the new build); otherwise at the next visit. The worker is registered only
// once the page has all its files (web/index.html says so with the event
// "porukaton-files-in"): on a first visit its own downloads of every file would
// otherwise share a phone's slow network with what the title waits for.
"use strict";
(function () {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") {
    return;
  }
  // The game's numbers come from rules.js, made from the game's own header.
  const idle = () => !window.Module || !Module.porukaton || Module.porukaton.scene <= porukatonRules.sceneTitle;
  const hadController = !!navigator.serviceWorker.controller;

  function offer(worker) {
    if (!worker || !hadController) {
      return;
    }
    if (idle()) {
      worker.postMessage("take-over");
    } else {
      // In a game: the new build waits for the title or the next visit.
      const later = setInterval(() => {
        if (idle()) {
          clearInterval(later);
          worker.postMessage("take-over");
        }
      }, 1000);
    }
  }

  let reloading = false;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadController && !reloading) {
      reloading = true;
      location.reload();
    }
  });

  function watch(worker) {
    if (worker) {
      worker.addEventListener("statechange", () => {
        if (worker.state === "installed") {
          offer(worker);
        }
      });
    }
  }

  window.addEventListener("porukaton-files-in", () => {
    navigator.serviceWorker.register("sw.js").then((registration) => {
      offer(registration.waiting);
      watch(registration.installing);
      registration.addEventListener("updatefound", () => watch(registration.installing));
    }).catch((error) => console.warn("porukaton: the service worker that keeps the page for offline play " +
                                      "could not be registered or updated: " + error.message));
  }, { once: true });
})();
