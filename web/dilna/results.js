// ratolin-calc's json record on the page, grouped as the engineer reads it:
// the indicators with their reasons, the thirteen, the checks, the pair and
// what the machine needs. A column goes to its part's group; a key the
// catalogue has no column for, or a part the page does not know, to "další".
import { fill } from './texts.js';

// The groups in their order, with the parts each takes, the keys it
// repeats from the others (at the machine: what is measured or set there)
// and those it shows first, in that order (at the machine: the cutters, the
// depth of cut and the indexing in words before the figures it is made of).
const kGroups = [
  { id: 'form', parts: ['form'] },
  { id: 'checks', parts: ['checks'] },
  { id: 'pair', parts: ['pair'] },
  { id: 'machine', parts: ['machining'], repeats: ['Da', 'Df', 'Wk', 'dp', 'M'],
    first: ['Da', 'Df', 'Wk', 'dp', 'M', 'cutter8', 'cutter8_z', 'cutter15', 'cutter15_z', 'depth_min', 'depth_max',
            'indexing', 'machining_note'] },
  { id: 'other', parts: [] },
];
// Where a key stands in its group: those named first, then the rest in the record's order.
const rank = (group, key) => {
  const at = (group.first || []).indexOf(key);
  return at < 0 ? Infinity : at;
};
// What a record holds besides the columns.
const kNotColumns = new Set(['series', 'inputs', 'findings', 'm_below', 'm_above']);
// Why a column has no value: "<key>_why", shown in that column's row.
const kWhy = '_why';

export class Results {
  constructor(root, texts, catalogue, shown) {
    this.t = texts;
    this.shown = shown;
    this.columns = new Map(catalogue.columns.map((c) => [c.key, c]));
    this.indicators = catalogue.indicators;
    this.rows = new Map();  // group id -> key -> its row
    this.root = root;
    this.indicatorBox = this.section('indicators');
    this.indicatorBox.setAttribute('aria-live', 'polite');
    this.list = new Map(kGroups.map((g) => {
      const section = this.section(g.id);
      const dl = document.createElement('dl');
      section.append(dl);
      this.rows.set(g.id, new Map());
      return [g.id, dl];
    }));
  }

  section(id) {
    const s = document.createElement('section');
    s.className = 'group';
    s.id = `group-${id}`;
    const h = document.createElement('h2');
    h.id = `heading-${id}`;
    h.textContent = this.t.groups[id];
    s.setAttribute('aria-labelledby', h.id);
    s.append(h);
    this.root.append(s);
    return s;
  }

  // Which groups a key of the record goes to.
  groupsOf(key) {
    const column = this.columns.get(key);
    const home = column ? kGroups.find((g) => g.parts.includes(column.part)) : null;
    const out = [home ? home.id : 'other'];
    for (const g of kGroups) if (g.repeats && g.repeats.includes(key) && g.id !== out[0]) out.push(g.id);
    return out;
  }

  // The key as ratolin-calc's text names it ("Wk" after its k), and its caption.
  naming(key, record) {
    const column = this.columns.get(key);
    const k = /^Wk/.test(key) ? record[key.replace(/^Wk/, 'k')] : null;
    const name = k != null ? `W${k}` : key;
    // "W#" of the caption is the name beside it.
    const caption = (this.t.columns[key] ?? (column ? column.caption : key)).replace(/\s*W#/, '');
    return { name, caption, unit: column ? (this.t.units[column.unit] ?? column.unit) : '' };
  }

  // One record: request.inputs are the names entered.
  show(record, request) {
    this.root.classList.remove('stale');
    this.showIndicators(record);
    const keys = Object.keys(record).filter((k) => !kNotColumns.has(k) && !this.indicators.some((i) => i.name === k) &&
                                                !(k.endsWith(kWhy) && this.columns.has(k.slice(0, -kWhy.length))));
    const placed = new Map(kGroups.map((g) => [g.id, []]));
    for (const key of keys) for (const g of this.groupsOf(key)) placed.get(g).push(key);
    for (const g of kGroups) placed.get(g.id).sort((a, b) => rank(g, a) - rank(g, b) || 0);
    for (const g of kGroups) {
      const rows = this.rows.get(g.id), dl = this.list.get(g.id);
      const wanted = placed.get(g.id);
      for (const [key, row] of rows) {
        if (!wanted.includes(key)) {
          row.remove();
          rows.delete(key);
        }
      }
      wanted.forEach((key, i) => {
        let row = rows.get(key);
        if (!row) {
          row = this.row(g.id, key);
          rows.set(key, row);
        }
        if (dl.children[i] !== row) dl.insertBefore(row, dl.children[i] || null);
        this.fillRow(row, key, record, request.inputs.includes(key) && g.id === 'form');
      });
      dl.parentElement.hidden = wanted.length === 0;
    }
  }

  row(group, key) {
    const row = document.createElement('div');
    row.className = 'result';
    row.dataset.key = key;
    row.dataset.group = group;
    const dt = document.createElement('dt');
    dt.id = `t-${group}-${key}`;
    const dd = document.createElement('dd');
    const out = document.createElement('output');
    out.id = `v-${group}-${key}`;
    out.setAttribute('aria-live', 'off');
    out.setAttribute('aria-labelledby', `${dt.id} ${out.id}`);
    dd.append(out);
    row.append(dt, dd);
    return row;
  }

  fillRow(row, key, record, entered) {
    const { name, caption, unit } = this.naming(key, record);
    const value = record[key];
    const dt = row.firstChild, out = row.lastChild.firstChild;
    const label = `${caption} ${name}${entered ? `, ${this.t.entered}` : ''}`;
    if (dt.dataset.label !== label) {
      dt.dataset.label = label;
      dt.replaceChildren(`${caption} `, Object.assign(document.createElement('b'), { textContent: name }));
      if (entered) dt.append(Object.assign(document.createElement('small'), { textContent: ` ${this.t.entered}` }));
    }
    const text = typeof value === 'number' ? this.shown(value) : typeof value === 'boolean' ? this.t[value ? 'yes' : 'no']
      : value == null ? this.t.none : String(value);
    row.dataset.value = value == null ? '' : String(value);
    const shown = unit && value != null ? `${text} ${unit}` : text;
    if (out.textContent !== shown) out.textContent = shown;
    // A dash says why, under the caption.
    const why = value == null ? record[key + kWhy] : null;
    let said = dt.querySelector('.why');
    if (why && !said) said = dt.appendChild(Object.assign(document.createElement('small'), { className: 'why' }));
    if (why && said.textContent !== why) said.textContent = why;
    if (!why && said) said.remove();
  }

  showIndicators(record) {
    const box = this.indicatorBox;
    const lit = this.indicators.filter((i) => record[i.name] === true);
    const items = lit.map((i) => {
      const div = document.createElement('div');
      div.className = 'indicator';
      div.dataset.indicator = i.name;
      const h = document.createElement('h3');
      h.textContent = i.caption;
      const why = document.createElement('p');
      why.textContent = this.t.indicatorWhy[i.name] || '';
      div.append(h, why);
      const reasons = (record.findings || []).filter((f) => f.indicator === i.name).map((f) => f.text);
      if (i.name === 'bm' && (record.m_below != null || record.m_above != null)) {
        reasons.push(fill(this.t.neighbours, {
          series: record.series,
          below: record.m_below != null ? this.shown(record.m_below) : this.t.noneBelow,
          above: record.m_above != null ? this.shown(record.m_above) : this.t.noneAbove,
        }));
      }
      if (reasons.length) {
        const ul = document.createElement('ul');
        ul.append(...reasons.map((r) => Object.assign(document.createElement('li'), { className: 'finding', textContent: r })));
        div.append(ul);
      }
      return div;
    });
    if (!items.length) items.push(Object.assign(document.createElement('p'), { className: 'calm', textContent: this.t.noIndicator }));
    box.replaceChildren(box.firstChild, ...items);
    box.classList.toggle('lit', lit.length > 0);
  }

  // Nothing holds: the last results stay, marked as not holding.
  stale() {
    this.root.classList.add('stale');
  }
}
