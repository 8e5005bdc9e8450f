// The results taken away: the drawing (SVG), the outline for CAD (DXF),
// the report and a csv table, each ratolin-calc's own output for the same
// arguments; and the results as ratolin-calc's text, copied or shared.

// The format of each file, and its name's ending and type.
export const kFiles = {
  svg: { format: 'svg', ending: 'svg', type: 'image/svg+xml' },
  dxf: { format: 'dxf', ending: 'dxf', type: 'image/vnd.dxf' },
  report: { format: 'report', ending: 'txt', type: 'text/plain;charset=us-ascii' },
  csv: { format: 'csv', ending: 'csv', type: 'text/csv;charset=utf-8' },
};

// A file's name from the entered values: kolo-z20-m2.svg.
export function fileName(inputs, values, ending, prefix = 'kolo') {
  const parts = inputs.map((n) => `${n}${String(values[n] ?? '').trim().replace(',', '.')}`);
  return `${[prefix, ...parts].join('-').replace(/[^A-Za-z0-9._-]/g, '_')}.${ending}`;
}

// The formats that carry every result shown (the machine's too); the
// report and the drawings are the gear's alone.
const kWhole = new Set(['csv']);

// ratolin-calc's output in a format for request {args, shown}: the report of
// the program where it has one (the thirteen alone), else the text with
// everything beyond them.
export function fileOf(engine, request, kind) {
  const f = kFiles[kind];
  let got = engine.answer([...(kWhole.has(kind) ? request.shown : request.args), '-f', f.format]);
  if (kind === 'report' && got.code === 2) got = engine.answer(request.shown);
  return got.code === 2 ? { why: got.said } : { text: got.out, type: f.type };
}

export function download(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The results as text; copied: '' or why not.
export async function copy(text) {
  try {
    await navigator.clipboard.writeText(text);
    return '';
  } catch (e) {
    return (e && e.message) || String(e);
  }
}

export const canShare = () => typeof navigator.share === 'function';

export async function share(title, text) {
  try {
    await navigator.share({ title, text });
  } catch (e) {
    // the user let it be
  }
}
