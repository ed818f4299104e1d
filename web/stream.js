// The page's files: the first screen's before the game starts, the rest streamed in the
// order the game will need them (what the game asks for first, then the export's order),
// each written into the game folder (/game) as it arrives. A picture not here yet is its
// header only (the game knows its size); Tovalen.pending tells the game what is still on
// its way. Also registers the service worker and loads the engine.
(function () {
  'use strict';
  var T = Tovalen, C = T.config, byPath = {}, queue = [], wanted = [], busy = 0, waitTimer = null;
  T.streamed = 0;
  T.streamErrors = 0;
  C.files.forEach(function (f) {
    byPath['/game/' + f.p] = f;
    if (!f.f) { f.pending = true; queue.push(f); }
  });
  T.pendingFiles = queue.length;

  function bytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  }
  function put(path, data) {
    var full = '/game/' + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, data);
  }
  function decode64(s) {
    var b = atob(s), a = new Uint8Array(b.length);
    for (var i = 0; i < b.length; i++) a[i] = b.charCodeAt(i);
    return a;
  }

  // Called in preRun: the start waits for these
  T.loadFirstFiles = function () {
    addRunDependency('game-files');
    var jobs = C.files.filter(function (f) { return f.f; }).map(function (f) {
      return bytes(f.u).then(function (d) { put(f.p, d); });
    });
    jobs.push(bytes(C.engine.icu).then(function (d) {
      FS.mkdirTree('/icu');
      FS.writeFile('/icu/' + C.engine.icuName, d);
    }));
    queue.forEach(function (f) { if (f.h) put(f.p, decode64(f.h)); });
    Promise.all(jobs).then(function () { removeRunDependency('game-files'); }, function (e) {
      document.getElementById('status').textContent = '无法加载游戏文件：' + e.message;
      T.log.push('error: ' + e.message);
    });
  };

  // True while the file (a path in /game) is on its way
  T.pending = function (path) {
    var f = byPath[path];
    return !!(f && f.pending);
  };
  // The file on its way for a path without extension (a sound the game asks for)
  T.arriving = function (stem) {
    for (var i = 0; i < queue.length; i++) {
      var f = queue[i], p = '/game/' + f.p;
      if (f.pending && p.lastIndexOf('.') === stem.length && p.indexOf(stem) === 0) return p;
    }
    return '';
  };
  // The files the game will need next, most urgent first: they go before the rest
  T.want = function (paths) {
    wanted = paths.map(function (p) { return byPath[p]; }).filter(function (f) { return f && f.pending; });
    pump();
  };
  // A small mark while a line waits for its pictures, once the wait passes 300 ms
  T.lineWaits = 0;
  T.waiting = function (on) {
    var mark = document.getElementById('loading');
    if (on) T.lineWaits++;
    clearTimeout(waitTimer);
    if (on) {
      waitTimer = setTimeout(function () { if (mark) mark.style.display = 'block'; }, 300);
    } else if (mark) {
      mark.style.display = 'none';
    }
  };

  function next() {
    var lists = [wanted, queue];
    for (var l = 0; l < lists.length; l++) {
      for (var i = 0; i < lists[l].length; i++) {
        var f = lists[l][i];
        if (f.pending && !f.loading) return f;
      }
    }
    return null;
  }
  function pump() {
    if (!T.streaming) return;
    while (busy < 2) {
      var f = next();
      if (!f) return;
      f.loading = true;
      busy++;
      (function (f) {
        bytes(f.u).then(function (d) {
          put(f.p, d);
          f.pending = false;
          T.streamed++;
          T.pendingFiles--;
        }, function (e) {
          // Offline or refused: tried again with the next want
          T.streamErrors++;
          T.log.push('stream: ' + e.message);
        }).then(function () {
          f.loading = false;
          busy--;
          if (T.pendingFiles === 0) keepOffline();
          if (T.streamErrors < 50) setTimeout(pump, f.pending ? 1000 : 0);
        });
      })(f);
    }
  }
  T.streamFiles = function () {
    T.streaming = true;
    // Registered once the game runs: the worker's first copies come from the HTTP cache
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(function (e) { T.log.push('service worker: ' + e); });
    }
    if (T.pendingFiles === 0) keepOffline();
    pump();
  };

  // Everything is here: the service worker keeps it all, so the next start needs no network
  T.offlineReady = false;
  function keepOffline() {
    if (!('serviceWorker' in navigator) || T.keeping) return;
    T.keeping = true;
    var urls = C.files.map(function (f) { return f.u; });
    navigator.serviceWorker.ready.then(function (reg) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) {
        if (e.data && e.data.cached) T.offlineReady = true;
        else T.log.push('service worker: ' + (e.data && e.data.error));
      };
      reg.active.postMessage({ cache: urls }, [channel.port2]);
    });
  }

  Module.locateFile = function (name) { return /\.wasm$/.test(name) ? C.engine.wasm : name; };
  var engine = document.createElement('script');
  engine.src = C.engine.js;
  document.body.appendChild(engine);
})();
