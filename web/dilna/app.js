// The workshop page: the fields, ratolin-calc's answer for them at every
// change, the results, the drawing and what is taken away. Every number
// is ratolin-calc's (engine.js); the page only lays them out.
import { loadEngine } from './engine.js';
import { languageOf, textsFor, fill } from './texts.js';
import { argumentsOf, extrasOf, inputsOf, kAllowances, kMate, kPin, kShift, ofMate, variantsOf } from './request.js';
import { Results } from './results.js';
import { Picture } from './picture.js';
import { canShare, copy, download, fileName, fileOf, kFiles, share } from './actions.js';

const language = languageOf(location.search);
const t = textsFor(language);
// The same page in the other language, and the program's page in this one.
const kOwnLanguage = 'cs';
const withLanguage = (path, code) => (code === kOwnLanguage ? path : `${path}?lang=${code}`);
const $ = (id) => document.getElementById(id);
const kKept = 'ratolin-dilna';  // the last inputs, for the next visit
const kFirst = { series: 'A', variant: '1', values: { z: '20', m: '2' }, mate: false };
// Fields where a minus is typed, which a phone's number keyboard may lack.
const kSigned = new Set([kShift, 'x2', ...kAllowances]);

function element(name, attributes = {}, ...children) {
  const e = document.createElement(name);
  for (const [k, v] of Object.entries(attributes)) {
    if (k === 'text') e.textContent = v;
    else e.setAttribute(k, v);
  }
  e.append(...children);
  return e;
}

function button(text, attributes, act) {
  const b = element('button', { type: 'button', ...attributes, text });
  b.addEventListener('click', act);
  return b;
}

// A choice of a radio group, the radio over its whole button.
function choice(group, value, text, title) {
  const input = element('input', { type: 'radio', name: group, value });
  const label = element('label', { class: 'choice' }, input, element('span', { text }));
  if (title) input.setAttribute('aria-label', `${text}: ${title}`);
  return label;
}

class Page {
  constructor(engine) {
    this.engine = engine;
    this.catalogue = engine.catalogue;
    this.columns = new Map(this.catalogue.columns.map((c) => [c.key, c]));
    this.fields = new Map();
    this.current = null;
    this.build();
    this.results = new Results($('results'), t, this.catalogue, (v) => engine.shown(v));
    this.picture = new Picture($('picture'), $('picture-message'), t);
    this.restore();
    this.relayout();
    this.update();
  }

  // What a field is called: the column of that name, as the results call it.
  caption(name) {
    const column = this.columns.get(name);
    const caption = (t.arguments[name] ?? t.columns[name] ?? (column ? column.caption : '')).replace(/\s*W#/, '');
    const unit = column ? t.units[column.unit] ?? column.unit : '';
    return { caption, unit };
  }

  field(name) {
    const { caption, unit } = this.caption(name);
    const id = `f-${name}`, message = `m-${name}`;
    const input = element('input', { type: 'text', id, name, inputmode: 'decimal', enterkeyhint: 'next',
                                     autocomplete: 'off', autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false',
                                     'aria-describedby': message });
    const label = element('label', { for: id }, caption ? `${caption} ` : '', element('b', { text: name }),
                          unit ? ` [${unit}]` : '');
    const entry = element('div', { class: 'entry' });
    const box = element('div', { class: 'field', 'data-name': name }, label, entry, element('p', { class: 'message', id: message }));
    const set = (text) => {
      input.value = text;
      this.update();
    };
    if (name === 'm') {
      // The series' values one by one, as the program's list field steps them.
      const step = (by) => () => {
        const values = this.seriesValues();
        const now = Number(input.value.trim().replace(',', '.'));
        const next = by > 0 ? values.find((v) => v > now) : [...values].reverse().find((v) => v < now);
        if (next !== undefined) set(String(next));
        else if (!Number.isFinite(now) || input.value.trim() === '') set(String(values[0]));
      };
      this.steps = [button('−', { class: 'step', 'aria-label': t.smaller, 'aria-controls': id }, step(-1)),
                    button('+', { class: 'step', 'aria-label': t.larger, 'aria-controls': id }, step(1))];
      entry.append(this.steps[0], input, this.steps[1]);
    } else {
      entry.append(input);
    }
    if (kSigned.has(name)) {
      entry.append(button('±', { class: 'step', 'aria-label': fill(t.sign, { name }), 'aria-controls': id }, () => {
        const v = input.value.trim();
        set(v.startsWith('-') ? v.slice(1) : `-${v}`);
      }));
    }
    this.fields.set(name, { box, input, message: box.lastChild });
    return box;
  }

  seriesValues() {
    const s = this.catalogue.series.find((x) => x.key === this.series());
    return s ? s.values : [];
  }

  series() { return $('inputs').elements.series.value; }
  variant() { return $('inputs').elements.variant.value; }
  mate() { return this.mateSwitch.checked; }

  build() {
    document.documentElement.lang = t.lang;
    document.title = t.title;
    $('heading').textContent = t.heading;
    $('subtitle').textContent = t.subtitle;
    $('canvas-link').textContent = t.canvasLink;
    $('canvas-link').href = withLanguage('../', language);
    const other = $('language-link');
    other.textContent = t.otherLanguage;
    other.href = withLanguage('./', t.otherLanguageCode);
    other.hreflang = other.lang = t.otherLanguageCode;
    $('inputs-heading').textContent = t.inputs;
    $('picture-heading').textContent = t.picture;
    $('picture-hint').textContent = t.pictureHint;
    $('actions-heading').textContent = t.actions;
    $('footer-text').textContent = fill(t.footer, { version: this.catalogue.version });
    $('source-link').textContent = t.source;
    $('licence-link').textContent = t.licence;

    const series = $('series');
    series.firstChild.textContent = t.series;
    for (const s of this.catalogue.series) series.append(choice('series', s.key, t.seriesShort[s.key] ?? s.key, s.name));
    const variant = $('variant');
    variant.firstChild.textContent = t.variant;
    for (const v of variantsOf(this.catalogue)) {
      const measured = t.measured[v];
      variant.append(choice('variant', v, measured ?? this.catalogue.variants[Number(v) - 1].text,
                            measured ? t.measuredTitle[v] : ''));
    }
    this.seriesHint = element('p', { class: 'hint', text: t.seriesHint });
    this.typingHint = element('p', { class: 'hint', text: t.hint });

    // Every field once; the variant decides where each stands.
    const names = new Set([...variantsOf(this.catalogue).flatMap((v) => inputsOf(v, this.catalogue)),
                           ...extrasOf(this.catalogue, [])]);
    for (const name of names) this.field(name);
    this.unused = element('div', { hidden: '' });
    const beyond = $('beyond');
    this.shiftBox = element('div', { class: 'part' });
    const mateInput = element('input', { type: 'checkbox', id: 'mate-on' });
    this.mateSwitch = mateInput;
    this.mateFields = element('div');
    this.mateBox = element('div', { class: 'part' },
                           element('label', { class: 'switch', for: 'mate-on' }, mateInput, element('span', { text: t.mate })),
                           this.mateFields);
    this.checksBox = element('fieldset', { class: 'part' }, element('legend', { text: t.checks }));
    this.allowanceBox = element('fieldset', { class: 'part' }, element('legend', { text: t.allowances }));
    this.moreBox = element('fieldset', { class: 'part' }, element('legend', { text: t.more }));
    beyond.append(this.shiftBox, this.mateBox, this.checksBox, this.allowanceBox, this.moreBox, this.unused);
    if (!this.catalogue.arguments.includes(kMate[0])) this.mateBox.hidden = true;

    const form = $('inputs');
    form.addEventListener('input', (e) => {
      if (e.target.type === 'text') this.update();
    });
    form.addEventListener('change', (e) => {
      if (e.target.type === 'radio' || e.target.type === 'checkbox') {
        this.relayout();
        this.update();
      }
    });
    // Enter goes on to the next field, as Tab does in the program's form.
    form.addEventListener('submit', (e) => e.preventDefault());
    form.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.target.type !== 'text') return;
      e.preventDefault();
      const texts = [...form.querySelectorAll('input[type="text"]')].filter((i) => i.offsetParent !== null);
      const next = texts[texts.indexOf(e.target) + 1];
      if (next) next.focus();
      else e.target.blur();
    });

    const turn = button(t.turn, { 'aria-pressed': 'false' }, () => {
      const on = turn.getAttribute('aria-pressed') !== 'true';
      turn.setAttribute('aria-pressed', String(on));
      this.picture.turn(on);
    });
    $('picture-keys').append(turn,
                             button(t.zoomIn, {}, () => this.picture.zoom(0.5)),
                             button(t.zoomOut, {}, () => this.picture.zoom(2)),
                             button(t.tooth, {}, () => this.picture.toTooth()),
                             button(t.whole, {}, () => this.picture.fit()));

    const keys = $('action-keys');
    keys.append(button(t.copy, { 'data-action': 'copy' }, async () => {
      if (!this.current) return;
      const why = await copy(this.engine.answer(this.current.shown).out);
      this.say(why ? fill(t.notCopied, { why }) : t.copied);
    }));
    if (canShare()) {
      keys.append(button(t.share, { 'data-action': 'share' }, () => {
        if (!this.current) return;
        const what = this.current.inputs.map((n) => `${n} = ${this.current.state.values[n]}`).join(', ');
        share(fill(t.shareTitle, { what }), this.engine.answer(this.current.shown).out);
      }));
    }
    for (const kind of Object.keys(kFiles)) {
      keys.append(button(t.files[kind], { 'data-action': kind }, () => {
        if (!this.current) return;
        const got = fileOf(this.engine, this.current, kind);
        if (got.why) return this.say(fill(t.notDownloaded, { why: got.why }));
        const name = fileName(this.current.inputs, this.current.state.values, kFiles[kind].ending,
                              t.fileNames[kind === 'report' ? 'report' : kind === 'csv' ? 'csv' : 'drawing']);
        download(name, got.text, got.type);
        this.say(fill(t.downloaded, { name }));
      }));
    }
  }

  // The fields of the variant in its place, the others where they belong.
  relayout() {
    const inputs = inputsOf(this.variant(), this.catalogue);
    const mate = this.mate();
    const place = (box, name) => box.append(this.fields.get(name).box);
    const values = $('values');
    values.replaceChildren();
    for (const name of inputs) place(values, name);
    const withM = inputs.includes('m') && this.seriesValues().length > 0;
    values.append(this.typingHint);
    if (withM) values.append(this.seriesHint);
    if (this.steps) this.steps.forEach((b) => { b.hidden = !withM; });
    for (const [name] of this.fields) {
      if (inputs.includes(name)) continue;
      if (name === kShift) place(this.shiftBox, name);
      else if (ofMate(name)) place(this.mateFields, name);
      else if (name === kPin) place(this.checksBox, name);
      else if (kAllowances.includes(name)) place(this.allowanceBox, name);
      else if (extrasOf(this.catalogue, inputs).includes(name)) place(this.moreBox, name);
      else place(this.unused, name);
    }
    this.mateFields.hidden = !mate;
    for (const box of [this.checksBox, this.allowanceBox, this.moreBox]) box.hidden = box.children.length <= 1;
  }

  state() {
    const values = {};
    for (const [name, f] of this.fields) values[name] = f.input.value;
    return { series: this.series(), variant: this.variant(), values, mate: this.mate() };
  }

  restore() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(kKept));
    } catch (e) {
      // none kept, or no storage
    }
    const s = kept && typeof kept === 'object' ? { ...kFirst, ...kept } : kFirst;
    const form = $('inputs');
    const pick = (group, value, fallback) => {
      const r = [...form.elements[group]].find((x) => x.value === value) || [...form.elements[group]].find((x) => x.value === fallback);
      r.checked = true;
    };
    pick('series', s.series, kFirst.series);
    pick('variant', s.variant, kFirst.variant);
    for (const [name, f] of this.fields) f.input.value = typeof s.values?.[name] === 'string' ? s.values[name] : '';
    this.mateSwitch.checked = s.mate === true;
  }

  say(text) { $('status').textContent = text; }

  // Where ratolin-calc's message names a field (z=abc: …), it stands under it.
  problem(text) {
    for (const [, f] of this.fields) {
      f.message.textContent = '';
      f.input.removeAttribute('aria-invalid');
    }
    $('problem').textContent = '';
    if (!text) return;
    const named = /^([A-Za-z_0-9]+)=/.exec(text);
    const f = named && this.fields.get(named[1]);
    if (f && f.box.isConnected && f.box.offsetParent !== null) {
      f.message.textContent = text;
      f.input.setAttribute('aria-invalid', 'true');
    } else {
      $('problem').textContent = text;
    }
  }

  update() {
    const state = this.state();
    try {
      localStorage.setItem(kKept, JSON.stringify(state));
    } catch (e) {
      // a browser that keeps nothing: the page works the same
    }
    const { args, shown, inputs, missing } = argumentsOf(state, this.catalogue);
    const refused = (why) => {
      this.current = null;
      this.problem(why);
      this.results.stale();
      this.picture.show(null, why);
      document.body.classList.add('refused');
    };
    if (missing.length) return refused(fill(t.required, { names: missing.join(', ') }));
    const got = this.engine.answer([...shown, '-f', 'json']);
    if (got.code === 2) return refused(got.said);
    document.body.classList.remove('refused');
    this.problem('');
    const record = JSON.parse(got.out)[0];
    this.current = { args, shown, inputs, state, record };
    this.results.show(record, { inputs });
    if (record.bv) {
      this.picture.show(null, t.cannotDraw);
    } else {
      const p = this.engine.picture(args);
      this.picture.show(p.code === 0 ? JSON.parse(p.out) : null, p.said);
    }
  }
}

async function start() {
  const status = $('status');
  status.textContent = t.loading;
  let engine;
  try {
    // The engine speaks the page's language from its catalogue, kept with the page.
    let catalogue = null;
    if (language !== kOwnLanguage) {
      const got = await fetch(`ratolin.${language}.mo`);
      if (!got.ok) throw new Error(`ratolin.${language}.mo: ${got.status}`);
      catalogue = await got.arrayBuffer();
    }
    engine = await loadEngine(language, catalogue);
  } catch (e) {
    status.textContent = fill(t.engineFailed, { why: (e && e.message) || String(e) });
    return;
  }
  status.textContent = '';
  const page = new Page(engine);
  window.ratolinWorkshop = { ready: true, page };
  if ('serviceWorker' in navigator) {
    const first = !navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then((r) => {
      // A new build kept whole waits for the next opening.
      r.addEventListener('updatefound', () => {
        const next = r.installing;
        next.addEventListener('statechange', () => {
          if (next.state === 'installed' && navigator.serviceWorker.controller) page.say(t.updated);
        });
      });
    }).catch(() => {});
    // The first visit's copy kept whole: from now on the page opens without the network.
    if (first) navigator.serviceWorker.addEventListener('controllerchange', () => page.say(t.offlineReady), { once: true });
  }
}

start();
