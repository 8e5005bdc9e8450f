// The page around the program: the canvas, the keyboard, the speaker, the
// saved reports (kept by reports.js and handed over as downloads) and the
// printer on LPT1 (the browser's print dialog).
'use strict';
(() => {
  // With ?lang=en the program speaks English: its catalogue and its English
  // logo, information and help come too, and it is told so whatever the
  // browser's language. Otherwise it speaks Czech, its own language.
  const kEnglish = new URLSearchParams(location.search).get('lang') === 'en';
  // The workshop page in the same language.
  if (kEnglish) for (const a of document.querySelectorAll('a[href="dilna/"]')) a.href = 'dilna/?lang=en';
  const kEnglishFiles = ['logo.en.wmg', 'info.en.nfo', 'help.en.nfo', 'locale/en/LC_MESSAGES/ratolin.mo'];
  const kDataFiles = ['latin2.fnt', 'logo.wmg', 'info.nfo', 'help.nfo', ...(kEnglish ? kEnglishFiles : [])];
  const kWidth = 720, kHeight = 400, kCellWidth = 9, kCellHeight = 16;
  const kHome = '/ratolin';     // the working directory: the data files and the reports

  const canvas = document.getElementById('screen');
  // Desynchronized: a menu move then costs the page's main thread about half
  // as much (bench/web_key.py), the few cells written going to the screen
  // without a copy of the whole canvas for the next frame.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const status = document.getElementById('status');

  // USB HID usages, as the program's key table knows them.
  const kUsage = {
    F1: 0x3A, F2: 0x3B, F3: 0x3C, F4: 0x3D, F5: 0x3E, F6: 0x3F, F7: 0x40, F8: 0x41, F9: 0x42, F10: 0x43,
    F11: 0x44, F12: 0x45, Insert: 0x49, Home: 0x4A, PageUp: 0x4B, Delete: 0x4C, End: 0x4D, PageDown: 0x4E,
    ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51, ArrowUp: 0x52,
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B,
  };
  const kDigitUsage = (code) => (code === 'Digit0' ? 0x27 : 0x1D + Number(code[5]));
  const kText = 1, kKey = 2;

  let program = null;  // the running instance
  let files = null;    // the wasm and the data files, fetched once: a new start needs no network
  let keys = [], waiter = null;
  let audio = null;
  let keyAt = null;  // when the key the program works on was given

  // What the tests read.
  const inspect = window.ratolinPage = {
    firstFrameMs: null, started: 0, printed: [], saved: [], tones: [], ended: false, clicks: 0,
    keyMs: null,  // an array: each key's time from its arrival to the program's next wait
    idle: () => keys.length === 0 && waiter !== null,
    // The picture's 16 colours now, [R, G, B] each.
    palette: () => {
      const at = program._ratolin_web_palette();
      return Array.from({ length: 16 }, (_, i) => Array.from(program.HEAPU8.subarray(at + 3 * i, at + 3 * i + 3)));
    },
    // Where the canvas is on the screen, in device pixels, and how it is scaled.
    placement: () => ({ ...placed }),
    // The canvas as it is, and the blink frame it was drawn for.
    capture: () => {
      const pixels = context.getImageData(0, 0, kWidth, kHeight).data;
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      return { rgba: btoa(text), frame: program._ratolin_web_frame() };
    },
    cells: () => {
      if (!program || !program._ratolin_web_cells) return null;
      const at = program._ratolin_web_cells();
      return Array.from(program.HEAPU8.subarray(at, at + 80 * 25 * 2));
    },
  };

  function push(packed) {
    if (waiter) {
      const wake = waiter;
      waiter = null;
      if (inspect.keyMs) keyAt = performance.now();
      wake(packed);
    } else {
      keys.push(packed);
    }
  }

  function nextKey(timeoutMs) {
    if (keyAt !== null) {
      inspect.keyMs.push(performance.now() - keyAt);
      keyAt = null;
    }
    if (keys.length) return Promise.resolve(keys.shift());
    return new Promise((resolve) => {
      let timer = null;
      waiter = (packed) => {
        if (timer !== null) clearTimeout(timer);
        resolve(packed);
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(() => {
          waiter = null;
          resolve(-1);
        }, timeoutMs);
      }
    });
  }

  // Browsers start sound only after the user has done something.
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }

  // The PC speaker: square waves, one after another, of exact frequency and length.
  function tones(list) {
    for (let i = 0; i < list.length; i += 2) inspect.tones.push([list[i], list[i + 1], audio !== null]);
    squares(list);
  }

  function squares(list) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    let at = audio.currentTime + 0.005;
    for (let i = 0; i < list.length; i += 2) {
      const hz = list[i], seconds = list[i + 1] / 1000;
      if (hz > 0 && seconds > 0) {
        const osc = audio.createOscillator();
        const gain = audio.createGain();
        osc.type = 'square';
        osc.frequency.value = hz;
        gain.gain.value = 0.1;
        osc.connect(gain).connect(audio.destination);
        osc.start(at);
        osc.stop(at + seconds);
      }
      at += seconds;
    }
  }

  // The picture lives in the program's memory; only the rectangles that
  // changed since the last frame go to the canvas, nothing else is copied.
  let view = null, drawn = null;
  function picture() {
    const heap = program.HEAPU8.buffer;
    if (!view || view.data.buffer !== heap || view.data.byteOffset !== drawn.at)
      view = new ImageData(new Uint8ClampedArray(heap, drawn.at, drawn.width * drawn.height * 4), drawn.width, drawn.height);
    return view;
  }
  function present(at, width, height, rects) {
    drawn = { at, width, height };
    const all = picture();
    for (let i = 0; i < rects.length; i += 4) context.putImageData(all, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    if (inspect.firstFrameMs === null) {
      inspect.firstFrameMs = performance.now();
      fit();
    }
  }

  // A new size of the canvas clears it: the whole picture again.
  function resize(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (drawn) context.putImageData(picture(), 0, 0);
  }

  // The smallest number of device pixels that is a whole number of CSS
  // pixels too (21 at a ratio of 2.625, 3 at 1.5), or 1 for a ratio with
  // none up to 64. Whole CSS pixels are exact in every browser's layout,
  // however finely it rounds; 720 device pixels at 2.625 (274.2857 CSS px)
  // are not, and a layout in 1/64 CSS px makes them 719.99, losing a column.
  function gridOf(dpr) {
    for (let g = 1; g <= 64; ++g) if (Math.abs(g / dpr - Math.round(g / dpr)) < 1e-6) return g;
    return 1;
  }
  const lcm = (a, b) => { let x = a, y = b; while (y) [x, y] = [y, x % y]; return a / x * b; };
  const upTo = (v, step) => Math.ceil(v / step) * step;

  // The picture on whole device pixels, never smoothed, so that every digit
  // stays what it is: whole factors across and down by the program's own rule
  // (the window's whole-factor rule, for the 4:3 look) for the place it has;
  // where not even one device pixel a dot fits across, turned on its side with
  // a word to turn the phone. Never shrunk: the page grows to hold it, the
  // list of kept reports under it too. The canvas is a box of whole CSS
  // pixels on whole CSS pixels, a few dots larger than the picture where the
  // ratio needs it (black, at its right and bottom), so that each dot is
  // whole device pixels in any layout.
  let placed = {};
  const turnNotice = document.getElementById('turn');
  const kept = document.getElementById('kept');
  function fit() {
    if (!program || !program._ratolin_web_fit) return;
    const main = canvas.parentElement;
    const dpr = window.devicePixelRatio || 1;
    main.style.minHeight = '';
    // Whether it is turned depends on the width alone: the notice it brings
    // changes the height, and a choice by the height would undo itself.
    const turned = Math.floor(main.getBoundingClientRect().width * dpr + 1e-6) < kWidth;
    turnNotice.hidden = !turned;
    document.documentElement.classList.toggle('turned', turned);
    let box = main.getBoundingClientRect();
    const below = kept.hidden ? 0 : kept.getBoundingClientRect().height;
    const across = Math.floor(box.width * dpr + 1e-6);
    let down = Math.floor((box.height + below) * dpr + 1e-6);
    const f = turned ? program._ratolin_web_fit(down, across) : program._ratolin_web_fit(across, down);
    const sx = f & 0xFF, sy = f >> 8;
    const grid = gridOf(dpr);
    const w = kWidth * sx, h = kHeight * sy;  // the picture, device pixels, upright
    const boxW = upTo(w, lcm(grid, sx)), boxH = upTo(h, lcm(grid, sy));
    const shownW = turned ? h : w, shownH = turned ? w : h;
    // Room for the picture wherever the grid puts it.
    if (shownH + grid - 1 > Math.floor(box.height * dpr + 1e-6)) {
      main.style.minHeight = `${Math.ceil((shownH + grid) / dpr)}px`;
      box = main.getBoundingClientRect();
    }
    down = Math.floor(box.height * dpr + 1e-6);
    // Centred, from the page's origin, the box on the grid (where a browser
    // that snaps to CSS pixels puts it too) and the picture inside the
    // place. Turned a quarter clockwise, the picture's top left is at the
    // box's top right, the black margin at its left.
    const left = box.left + window.scrollX, top = box.top + window.scrollY;
    const mainX = Math.ceil(left * dpr - 1e-6), mainY = Math.ceil(top * dpr - 1e-6);
    const margin = turned ? boxH - h : 0;
    const place = (low, room, size, before) => {
      let at = Math.round((low + Math.max(0, Math.floor((room - size) / 2)) - before) / grid) * grid + before;
      if (at < low) at += grid;
      if (at + size > low + room && at - grid >= low) at -= grid;
      return at;
    };
    const x = place(mainX, across, shownW, margin), y = place(mainY, down, shownH, 0);
    resize(boxW / sx, boxH / sy);
    canvas.style.left = `${(x - margin) / dpr - left}px`;
    canvas.style.top = `${y / dpr - top}px`;
    canvas.style.width = `${boxW / dpr}px`;
    canvas.style.height = `${boxH / dpr}px`;
    canvas.style.transform = turned ? `translate(${boxH / dpr}px, 0) rotate(90deg)` : '';
    placed = { x, y, width: shownW, height: shownH, sx, sy, turned, dpr };
  }
  const refit = new ResizeObserver(() => fit());
  refit.observe(canvas.parentElement);
  refit.observe(turnNotice);
  refit.observe(kept);

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name.split('/').pop();
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The report on the browser's printer, as plain text.
  function print(text) {
    inspect.printed.push(text);
    const frame = document.createElement('iframe');
    frame.style.cssText = 'position:fixed;width:0;height:0;border:0;visibility:hidden';
    document.body.append(frame);
    const doc = frame.contentDocument;
    doc.open();
    doc.write('<!doctype html><meta charset="utf-8"><title>Ratolin</title>' +
              '<style>pre{font:11pt/1.3 monospace;margin:0;tab-size:8}</style><pre></pre>');
    doc.close();
    doc.querySelector('pre').textContent = text;
    frame.contentWindow.addEventListener('afterprint', () => setTimeout(() => frame.remove(), 0));
    frame.contentWindow.focus();
    frame.contentWindow.print();
    canvas.focus();
  }

  // The kept reports, and their list beside the picture.
  const reports = window.ratolinReports({
    section: kept,
    heading: document.getElementById('kept-title'),
    list: document.getElementById('kept-list'),
    note: document.getElementById('kept-note'),
    home: kHome,
    dataFiles: kDataFiles,
    download,
  });

  // What page.saved answers; the program turns it into its error.
  const kAnswer = { kept: 0, taken: 1, full: 2, outside: 3, refused: 4 };

  // A report the program wrote: its name in the working directory, or null
  // for a path that leaves it.
  function reportName(fs, path) {
    let where;
    try {
      where = fs.lookupPath(path).path;
    } catch (e) {
      return null;
    }
    const slash = where.lastIndexOf('/');
    return where.slice(0, slash) === kHome ? where.slice(slash + 1) : null;
  }

  async function start() {
    document.body.classList.remove('ended');
    inspect.ended = false;
    keys = [];
    waiter = null;
    const page = {
      present,
      nextKey,
      tones,
      bell: () => tones([800, 100]),  // as the window rings it
      log: (text) => console.log(text),
      print,
      // A report was written: kept for the next visit, then handed over as a
      // file. A report the store refuses is not saved, and the program says so.
      // Without IndexedDB at all (some private windows) the download is the
      // only copy, and the page says so.
      saved: async (path) => {
        const name = reportName(program.FS, path);
        if (name === null) return kAnswer.outside;
        let bytes;
        try {
          bytes = program.FS.readFile(path);
        } catch (err) {
          return kAnswer.refused;
        }
        const answer = await reports.keep(name, bytes);
        if (answer !== 'kept' && answer !== 'no-store') return kAnswer[answer];
        download(name, bytes);
        inspect.saved.push({ name, size: bytes.length, kept: answer === 'kept' });
        return kAnswer.kept;
      },
      closed: () => {
        inspect.ended = true;
        document.body.classList.add('ended');
        document.getElementById('again').focus();
      },
    };
    inspect.started += 1;
    await createRatolin({
      wasmBinary: files.wasm,
      thisProgram: '/ratolin/ratolin',
      arguments: [],
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [(m) => {
        program = m;
        m.FS.mkdir(kHome);
        for (const name of kDataFiles) {
          const path = `${kHome}/${name}`;
          m.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          m.FS.writeFile(path, files.data[name]);
        }
        m.ENV.RATOLIN_LANG = kEnglish ? 'en' : 'cs';
        m.FS.chdir(kHome);
        m.addRunDependency('reports');
        reports.attach(m.FS).then(() => m.removeRunDependency('reports'));
      }],
    });
    canvas.focus();
  }

  // The picture takes the keys; so does the page around it, unless a link or
  // a button has the focus.
  document.addEventListener('keydown', (e) => {
    if (e.target !== canvas && e.target !== document.body) return;
    if (e.target !== canvas) canvas.focus();
    startAudio();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    let packed = -1;
    if ([...e.key].length === 1 && (!(e.ctrlKey || e.altKey) || altGr)) {
      packed = (kText << 28) | e.key.codePointAt(0);
    } else if (e.altKey && /^Digit[0-9]$/.test(e.code)) {
      packed = (kKey << 28) | (mods << 24) | kDigitUsage(e.code);
    } else if (e.key in kUsage) {
      packed = (kKey << 28) | (mods << 24) | kUsage[e.key];
    }
    // The program's keys stay with the program, not with the browser's shortcuts.
    if (packed >= 0 || /^F\d+$/.test(e.key) || e.key === 'Alt') e.preventDefault();
    if (packed >= 0 && !inspect.ended) push(packed);
  });
  canvas.addEventListener('mousedown', () => canvas.focus());

  // A click or a tap on the picture goes to the program as the cell under it
  // (it stands there for the keys that do the same); so does the wheel. A
  // touch that moves is the page's scrolling, not a tap. The right button
  // goes back (Esc), as in the terminal and the window, and the browser's
  // menu never opens over the picture. A finger has no right button: held
  // still, it is a tap where it lifts, never Esc, which would undo a choice.
  const kPointer = 3, kClick = 0, kWheelUp = 1, kWheelDown = 2;
  function cellAt(e) {
    const r = canvas.getBoundingClientRect();
    let u = (e.clientX - r.left) / r.width, v = (e.clientY - r.top) / r.height;
    // Turned a quarter clockwise, the picture's top left is the box's top right.
    if (placed.turned) [u, v] = [v, 1 - u];
    // The box may hold a margin beyond the picture: its dots count, not its share.
    const x = Math.floor(u * canvas.width / kCellWidth) + 1, y = Math.floor(v * canvas.height / kCellHeight) + 1;
    return x >= 1 && x <= 80 && y >= 1 && y <= 25 ? { x, y } : null;
  }
  function point(e, action) {
    const at = cellAt(e);
    if (at && !inspect.ended) push((kPointer << 28) | (action << 16) | (at.y << 8) | at.x);
  }
  let pressed = null;
  canvas.style.touchAction = 'manipulation';
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button === 2 && e.pointerType !== 'touch') {
      canvas.focus();
      if (!inspect.ended) push((kKey << 28) | kUsage.Escape);
      return;
    }
    if (e.button !== 0) return;
    canvas.focus();
    startAudio();
    pressed = { id: e.pointerId, x: e.clientX, y: e.clientY, at: performance.now() };
  });
  canvas.addEventListener('pointerup', (e) => {
    const p = pressed;
    pressed = null;
    if (!p || p.id !== e.pointerId || Math.hypot(e.clientX - p.x, e.clientY - p.y) > 12) return;
    point(e, kClick);
  });
  canvas.addEventListener('pointercancel', () => { pressed = null; });
  canvas.addEventListener('wheel', (e) => {
    if (e.deltaY === 0) return;
    e.preventDefault();
    point(e, e.deltaY < 0 ? kWheelUp : kWheelDown);
  }, { passive: false });
  document.getElementById('again').addEventListener('click', () => start());
  window.addEventListener('resize', fit);
  document.addEventListener('pointerup', startAudio);

  window.ratolinKeyBar({
    bar: document.getElementById('keybar'),
    input: document.getElementById('typing'),
    keyOf: (key, mods) => (key in kUsage ? (kKey << 28) | (mods << 24) | kUsage[key] : -1),
    textOf: (ch) => (kText << 28) | ch.codePointAt(0),
    send: (packed) => {
      if (!inspect.ended) push(packed);
    },
    // The program's own key click, while its sounds are on.
    click: () => {
      const tone = program && program._ratolin_web_click ? program._ratolin_web_click() : 0;
      inspect.clicks += 1;
      if (tone) squares([tone >> 16, tone & 0xFFFF]);
    },
  });

  // Offline next time too, where the browser keeps service workers (HTTPS or localhost).
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});

  // Opened as a file, the browser fetches nothing: say what to do instead.
  function unserved() {
    const notice = document.getElementById('notice');
    notice.textContent = 'Stránku je třeba otevřít přes webový server, ne jako soubor. Ve složce stránky spusťte ' +
      'python3 -m http.server a otevřete v prohlížeči http://localhost:8000/';
    notice.hidden = false;
    canvas.hidden = true;
  }

  (async () => {
    if (location.protocol === 'file:') return unserved();
    try {
      const get = async (name) => {
        const r = await fetch(name);
        if (!r.ok) throw new Error(`${name}: ${r.status}`);
        return new Uint8Array(await r.arrayBuffer());
      };
      const [wasm, ...data] = await Promise.all(['ratolin.wasm', ...kDataFiles].map(get));
      files = { wasm, data: Object.fromEntries(kDataFiles.map((n, i) => [n, data[i]])) };
      await start();
    } catch (err) {
      status.textContent = `Program se nepodařilo načíst: ${err.message || err}`;
    }
  })();
})();
