// The page's recordings to watch and share: an Open button and a file dropped on the page
// open a recording, a link whose fragment carries one (#rec=..., deflate-raw and base64url)
// plays it, and the viewer's controls (pause, previous and next move, the end, a slider to
// seek, the speed, the position as m:ss) work it. The Share button gives such a link for
// the recording watched, or for the session played so far. The program learns of the
// recording through the file /tmp/watched.rec, written before it starts.
'use strict';
(function () {
  const page = Module.vortelPage;
  const WatchedFile = '/tmp/watched.rec';
  const StoreKey = 'vortel-watch';
  // A link longer than this goes through the tab's session storage when a file is opened.
  const LongestLink = 1500000;
  // The viewer's commands, as the page back-end numbers them.
  const Command = {pause: 1, next: 2, previous: 3, end: 4, start: 5, seek: 6, speed: 7};
  const Speeds = ['½×', '1×', '2×', '4×', '8×', '16×'];

  // --- The recording as a link's fragment ---------------------------------------------------
  async function streamed(bytes, transform) {
    const stream = new Blob([bytes]).stream().pipeThrough(transform);
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  async function encode(text) {
    const bytes = await streamed(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  async function decode(encoded) {
    if (!/^[A-Za-z0-9_-]*$/.test(encoded)) throw new Error('not a recording link');
    const binary = atob(encoded.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    try {
      return new TextDecoder().decode(await streamed(bytes, new DecompressionStream('deflate-raw')));
    } catch (error) {
      throw new Error('its data is damaged');
    }
  }
  const linkTo = (encoded) => `${location.origin}${location.pathname}#rec=${encoded}`;

  // --- Opening a recording: the page starts again and watches it -------------------------
  async function watch(text) {
    const encoded = await encode(text);
    if (encoded.length <= LongestLink) {
      location.hash = 'rec=' + encoded;
    } else {
      sessionStorage.setItem(StoreKey, encoded);  // throws when it does not fit
      history.replaceState(null, '', location.pathname + location.search);
    }
    location.reload();
  }
  async function open(file) {
    try {
      await watch(await file.text());
    } catch (error) {
      page.report(`vortel: cannot open '${file.name}': ${error.message || error}`);
    }
  }

  // The recording this page watches: from the address, or from a file opened before.
  let watched = null;
  const fromLink = /^#rec=(.*)$/.exec(location.hash);
  let encodedWatched = fromLink ? fromLink[1] : null;
  try {
    if (encodedWatched === null) encodedWatched = sessionStorage.getItem(StoreKey);
    sessionStorage.removeItem(StoreKey);
  } catch (error) {
    // no session storage: only links open recordings
  }
  if (encodedWatched !== null) {
    const ready = decode(encodedWatched).then((text) => (watched = text));
    Module.preRun = [].concat(Module.preRun || [], () => {
      Module.addRunDependency('vortel-watched');
      ready.then((text) => Module.FS.writeFile(WatchedFile, text))
          .catch((error) => {
            // The game is played instead.
            page.report('vortel: the link holds no recording: ' + (error.message || error));
            document.getElementById('viewer').hidden = true;
          })
          .finally(() => Module.removeRunDependency('vortel-watched'));
    });
  }

  // --- The page's parts -------------------------------------------------------------------
  const style = document.createElement('style');
  style.textContent = `
    #viewer { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; justify-content: center; }
    #viewer input[type=range] { flex: 1 1 200px; max-width: 420px; }
    #viewer-position { font-family: monospace; min-width: 14ch; }
    #share-link { width: min(90vw, 40em); font: inherit; }
    body.dropping #stage { outline: 3px dashed #ff5; outline-offset: -3px; }`;
  document.head.appendChild(style);
  const footer = document.getElementById('footer');
  const tools = document.createElement('p');
  tools.innerHTML = `<button id="open" type="button">Open a recording</button>
    <input id="open-file" type="file" accept=".rec,text/plain" hidden>
    <button id="share" type="button">Share</button>
    <a id="play-again" href="" hidden>Play a game</a>`;
  const shared = document.createElement('p');
  shared.hidden = true;
  shared.innerHTML = '<input id="share-link" type="text" readonly aria-label="Link to the recording">';
  const viewer = document.createElement('p');
  viewer.id = 'viewer';
  viewer.hidden = encodedWatched === null;
  viewer.innerHTML = `<button id="viewer-pause" type="button">Pause</button>
    <button id="viewer-previous" type="button" title="Previous move (Left)">&#x25C0; Move</button>
    <button id="viewer-next" type="button" title="Next move (Right)">Move &#x25B6;</button>
    <button id="viewer-end" type="button" title="The end (End)">End</button>
    <input id="viewer-seek" type="range" min="0" max="0" step="10" value="0" aria-label="Position">
    <select id="viewer-speed" aria-label="Speed">${Speeds.map((s, i) =>
        `<option value="${i}"${i === 1 ? ' selected' : ''}>${s}</option>`).join('')}</select>
    <span id="viewer-position">0:00 / 0:00</span>`;
  footer.insertBefore(viewer, footer.firstChild);
  footer.insertBefore(tools, viewer.nextSibling);
  footer.insertBefore(shared, tools.nextSibling);
  const $ = (id) => document.getElementById(id);
  if (encodedWatched !== null) {
    $('play-again').hidden = false;
    $('play-again').href = location.pathname + location.search;
    document.title = 'VORTEL: a recording';
  }

  const send = (command, value = 0) => {
    (page.viewerCommands = page.viewerCommands || []).push({command, value});
  };
  const clock = (ms) => {
    const s = Math.floor(ms / 1000);
    const mmss = `${Math.floor(s / 60) % 60}:${String(s % 60).padStart(2, '0')}`;
    return s >= 3600 ? `${Math.floor(s / 3600)}:${mmss.padStart(5, '0')}` : mmss;
  };
  let seeking = false;
  // The program tells where the replay stands.
  page.viewerPosition = (position) => {
    page.viewer = position;
    const seek = $('viewer-seek');
    seek.max = String(Math.round(position.endMs));
    if (!seeking) seek.value = String(Math.round(position.nowMs));
    $('viewer-position').textContent = `${clock(position.nowMs)} / ${clock(position.endMs)}` +
        `  move ${position.turn}${position.turns ? ' of ' + position.turns : ''}`;
    $('viewer-pause').textContent = position.paused || position.ended ? 'Play' : 'Pause';
    $('viewer-speed').value = String(position.speed);
  };
  const blurred = (handler) => (e) => {
    handler(e);
    if (e.currentTarget.blur) e.currentTarget.blur();
  };
  $('viewer-pause').addEventListener('click', blurred(() => {
    if (page.viewer && page.viewer.ended) send(Command.start);
    else send(Command.pause);
  }));
  $('viewer-previous').addEventListener('click', blurred(() => send(Command.previous)));
  $('viewer-next').addEventListener('click', blurred(() => send(Command.next)));
  $('viewer-end').addEventListener('click', blurred(() => send(Command.end)));
  $('viewer-speed').addEventListener('change', blurred((e) => send(Command.speed, Number(e.target.value))));
  $('viewer-seek').addEventListener('input', () => (seeking = true));
  $('viewer-seek').addEventListener('change', blurred((e) => {
    seeking = false;
    send(Command.seek, Number(e.target.value));
  }));
  // The window's keys, while a recording is watched.
  document.addEventListener('keydown', (e) => {
    if (encodedWatched === null || e.altKey || e.ctrlKey || e.metaKey) return;
    const keys = {' ': Command.pause, ArrowRight: Command.next, ArrowLeft: Command.previous,
                  End: Command.end, Home: Command.start};
    if (keys[e.key]) {
      if (!e.repeat || e.key.startsWith('Arrow')) send(keys[e.key]);
    } else if (e.key === '+' || e.key === '-') {
      const speed = (page.viewer ? page.viewer.speed : 1) + (e.key === '+' ? 1 : -1);
      send(Command.speed, Math.max(0, Math.min(Speeds.length - 1, speed)));
    } else {
      return;
    }
    e.preventDefault();
  });

  $('open').addEventListener('click', blurred(() => $('open-file').click()));
  $('open-file').addEventListener('change', (e) => {
    if (e.target.files.length) open(e.target.files[0]);
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    if (e.dataTransfer && e.dataTransfer.files.length) open(e.dataTransfer.files[0]);
  });

  // The link to the recording watched, or to the session played so far.
  page.shareLink = async () => {
    const text = watched !== null ? watched
        : new TextDecoder().decode(Module.FS.readFile(page.recordingFile));
    return linkTo(await encode(text));
  };
  $('share').addEventListener('click', blurred(async () => {
    try {
      const link = await page.shareLink();
      $('share-link').value = link;
      shared.hidden = false;
      $('share-link').select();
      if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    } catch (error) {
      page.report('vortel: no recording to share: ' + (error.message || error));
    }
  }));
})();
