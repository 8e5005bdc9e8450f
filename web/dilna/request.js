// From what is typed in the page's fields to ratolin-calc's arguments. The
// values go as typed (a decimal comma too): ratolin-calc reads and checks
// them by the form's own rules, so the page judges nothing itself.

// The two identifications beside the seven variants: z and a measurement.
export const kMeasured = { Wk: ['z', 'Wk', 'k'], M: ['z', 'M', 'dp'] };
// Allowances, shown once ratolin-calc takes them: the tooth thickness's
// upper and lower (the mate's As2) and the centre distance's.
export const kAllowances = ['As_ne', 'As_ni', 'As2_ne', 'As2_ni', 'Aa_e', 'Aa_i'];
// Beyond the inputs, in the order passed.
export const kShift = 'x';
export const kMate = ['z2', 'x2'];
export const kPin = 'dp';

// A name of the mate's, shown and passed only with the mate (Wk2, the span
// over one tooth more, is the gear's own).
export const ofMate = (name) => kMate.includes(name) || /^As2_/.test(name);

// The names a variant enters: '1' … '7' from the catalogue, 'Wk' or 'M'.
export function inputsOf(variant, catalogue) {
  if (kMeasured[variant]) return kMeasured[variant];
  const v = catalogue.variants[Number(variant) - 1];
  return v ? [v.first, v.second] : [];
}

// The variants ratolin-calc takes: the seven, and each identification whose names it reads.
export function variantsOf(catalogue) {
  const accepted = new Set(catalogue.arguments);
  return [...catalogue.variants.map((v, i) => String(i + 1)),
          ...Object.keys(kMeasured).filter((k) => kMeasured[k].every((n) => accepted.has(n)))];
}

// The arguments beyond the inputs that ratolin-calc takes, in the page's
// order: the shift, the mate, the pins, the allowances, then any other.
export function extrasOf(catalogue, inputs) {
  const accepted = catalogue.arguments;
  const known = [kShift, ...kMate, kPin, ...kAllowances];
  const all = new Set([...catalogue.variants.flatMap((v) => [v.first, v.second]),
                       ...Object.values(kMeasured).flat()]);
  return [...known.filter((n) => accepted.includes(n)),
          ...accepted.filter((n) => !known.includes(n) && !all.has(n))].filter((n) => !inputs.includes(n));
}

// At the machine: the form cutter, the depth of cut and the indexing, once
// ratolin-calc takes the option. The program's report and the drawings
// carry none of it, so they are asked without it.
export const kMachine = 'machine';
export const machineOption = (catalogue) =>
  (catalogue.options || []).some((o) => o.name === kMachine && !o.value) ? [`--${kMachine}`] : [];

// state: {series, variant, values: {name: text}, mate}. The arguments of the
// gear (args), of the results shown (shown: with the machine's), and the
// inputs still empty (then there is nothing to compute).
export function argumentsOf(state, catalogue) {
  const inputs = inputsOf(state.variant, catalogue);
  const text = (name) => String(state.values[name] ?? '').trim();
  const missing = inputs.filter((n) => text(n) === '');
  const extras = extrasOf(catalogue, inputs);
  // The mate asked for is a mate of some teeth.
  if (state.mate && extras.includes(kMate[0]) && text(kMate[0]) === '') missing.push(kMate[0]);
  const args = ['-s', state.series, ...inputs.map((n) => `${n}=${text(n)}`)];
  for (const name of extras) {
    if (ofMate(name) && !state.mate) continue;
    if (text(name) !== '') args.push(`${name}=${text(name)}`);
  }
  return { args, shown: [...args, ...machineOption(catalogue)], inputs, missing };
}
