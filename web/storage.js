// The browser's storage of the settings and the kept runs (IndexedDB, through
// Emscripten's IDBFS). Unlike IDBFS's own sync, which mirrors the whole of this tab's
// tree over the store (and so deletes what another tab has kept since this one loaded),
// a tab stores only what it changed: the files it wrote since it read or stored them,
// and the removal of those it removed. A store that is missing, or that does not answer
// within a few seconds, leaves the game to start without keeping anything, said once.
// A tab being closed or reloaded cannot finish writing IndexedDB (the browser drops its
// transactions), so what its run's end changed is noted at once in localStorage (the
// small files' bytes and the files removed) and stored by the next start of the page.
"use strict";
(function (root) {
  const kAnswerMilliseconds = 4000;

  // What this tab has to store, given the files' times when it last read or stored them
  // (`known`) and now (`local`), path -> milliseconds: the paths to put (new or changed,
  // parents first) and to remove (gone since, children first). A path another tab made
  // is in neither map and is left alone.
  function ownChanges(known, local) {
    const put = Object.keys(local).filter((p) => known[p] !== local[p]).sort();
    const remove = Object.keys(known).filter((p) => !(p in local)).sort().reverse();
    return { put, remove };
  }

  const kJournalPrefix = "porukaton-pending-store-";
  const kJournalFileLimit = 65536;

  function times(entries) {
    const out = {};
    for (const p of Object.keys(entries)) {
      out[p] = entries[p].timestamp.getTime();
    }
    return out;
  }

  // Mounts `folders` from the store into the page's file system; calls `ready(kept)`
  // once, with false when the game runs without keeping (the reason said by `say`).
  function mount(FS, IDBFS, folders, say, ready) {
    const state = { on: false, mounts: [], known: [] };
    let settled = false;
    const settle = (kept, why) => {
      if (settled) {
        return;
      }
      settled = true;
      state.on = kept;
      if (!kept) {
        say(why);
      }
      ready(kept);
    };
    for (const folder of folders) {
      FS.mkdirTree(folder);
    }
    let idb = null;
    try {
      idb = typeof indexedDB === "undefined" ? null : indexedDB;
    } catch (e) {
      idb = null;
    }
    if (!idb) {
      settle(false, "this browser gives the page no storage");
      return state;
    }
    for (const folder of folders) {
      FS.mount(IDBFS, {}, folder);
      state.mounts.push(FS.lookupPath(folder).node.mount);
    }
    const timer = setTimeout(() => settle(false, "the browser's storage did not answer"), kAnswerMilliseconds);
    const loads = state.mounts.map((m) => new Promise((done, fail) => {
      IDBFS.getRemoteSet(m, (error, remote) => {
        if (error) {
          return fail(error);
        }
        const paths = Object.keys(remote.entries).sort();
        const entries = {};
        const transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], "readonly");
        const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        transaction.onerror = (e) => { e.preventDefault(); fail(transaction.error); };
        transaction.oncomplete = () => done(() => {
          for (const p of paths) {
            IDBFS.storeLocalEntry(p, entries[p], () => {});
          }
        });
        for (const p of paths) {
          IDBFS.loadRemoteEntry(store, p, (e, entry) => { entries[p] = entry; });
        }
      });
    }));
    Promise.all(loads).then((writes) => {
      clearTimeout(timer);
      if (settled) {
        return;  // too late: the game has started without the store
      }
      writes.forEach((write) => write());
      state.known = state.mounts.map((m) => {
        let local = {};
        IDBFS.getLocalSet(m, (e, set) => { local = e ? {} : times(set.entries); });
        return local;
      });
      state.pending = applyJournals(FS);
      settle(true);
    }, (error) => {
      clearTimeout(timer);
      settle(false, "the browser's storage could not be read (" + error + ")");
    });
    return state;
  }

  // What tabs closed before they could store: written into the page's files (stored with
  // this tab's next store). True when there was any.
  function applyJournals(FS) {
    let any = false;
    let keys = [];
    try {
      keys = Object.keys(localStorage).filter((k) => k.startsWith(kJournalPrefix)).sort();
    } catch (e) {
      return false;
    }
    for (const key of keys) {
      try {
        const journal = JSON.parse(localStorage.getItem(key));
        for (const p of journal.remove) {
          try {
            FS.unlink(p);
          } catch (e) {
            // gone already
          }
        }
        for (const [p, text] of Object.entries(journal.put)) {
          FS.writeFile(p, Uint8Array.from(text, (c) => c.charCodeAt(0)));
        }
        any = true;
      } catch (e) {
        console.warn("porukaton: a note of a closed tab's files could not be read: " + e);
      }
      localStorage.removeItem(key);
    }
    return any;
  }

  // The tab is going: what it changed and has not stored goes to localStorage at once.
  function noteUnstored(FS, IDBFS, state) {
    if (!state.on) {
      return;
    }
    const journal = { put: {}, remove: [] };
    state.mounts.forEach((m, i) => {
      IDBFS.getLocalSet(m, (error, set) => {
        if (error) {
          return;
        }
        const changes = ownChanges(state.known[i], times(set.entries));
        journal.remove.push(...changes.remove);
        for (const p of changes.put) {
          const stat = FS.stat(p);
          if (FS.isFile(stat.mode) && stat.size <= kJournalFileLimit) {
            journal.put[p] = String.fromCharCode.apply(null, FS.readFile(p));
          }
        }
      });
    });
    try {
      localStorage.setItem(kJournalPrefix + Date.now() + "-" + Math.random().toString(36).slice(2),
                           JSON.stringify(journal));
    } catch (e) {
      console.warn("porukaton: the run's end could not be noted: " + e);
    }
  }

  // Stores what this tab changed; `done(error)` once it is stored (or nothing is kept).
  function store(IDBFS, state, done) {
    if (!state.on) {
      done(null);
      return;
    }
    const stores = state.mounts.map((m, i) => new Promise((finish, fail) => {
      IDBFS.getLocalSet(m, (error, set) => {
        if (error) {
          return fail(error);
        }
        const local = times(set.entries);
        const changes = ownChanges(state.known[i], local);
        if (changes.put.length === 0 && changes.remove.length === 0) {
          return finish();
        }
        IDBFS.getDB(m.mountpoint, (e, db) => {
          if (e) {
            return fail(e);
          }
          const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
          const objects = transaction.objectStore(IDBFS.DB_STORE_NAME);
          transaction.onerror = (event) => { event.preventDefault(); fail(transaction.error); };
          transaction.oncomplete = () => { state.known[i] = local; finish(); };
          for (const p of changes.put) {
            IDBFS.loadLocalEntry(p, (le, entry) => {
              if (!le) {
                IDBFS.storeRemoteEntry(objects, p, entry, () => {});
              }
            });
          }
          for (const p of changes.remove) {
            IDBFS.removeRemoteEntry(objects, p, () => {});
          }
        });
      });
    }));
    Promise.all(stores).then(() => done(null), (error) => done(error));
  }

  const api = { ownChanges, mount, store, noteUnstored, kAnswerMilliseconds };
  if (typeof module === "object" && module.exports) {
    module.exports = api;
  }
  root.porukatonStorage = api;
})(typeof window === "object" ? window : globalThis);
