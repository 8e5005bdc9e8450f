// ratolin-calc in WebAssembly (ratolin-engine.wasm): its answer to a list of
// arguments, exactly as the program gives it on the command line, in the
// language of the catalogue it is given (Czech, its own, without one).
import createEngine from './ratolin-engine.js';

export class Engine {
  constructor(module) {
    this.m = module;
    this.catalogue = JSON.parse(module.UTF8ToString(module._ratolin_engine_catalogue()));
    this.accepted = new Set(this.catalogue.arguments);
  }

  // call(argc, argv) with the arguments in the module's memory: {code, out, said}.
  run(call, args) {
    const m = this.m;
    const held = args.map((a) => {
      const size = m.lengthBytesUTF8(a) + 1;
      const at = m._malloc(size);
      m.stringToUTF8(a, at, size);
      return at;
    });
    const argv = m._malloc(4 * Math.max(1, held.length));
    held.forEach((at, i) => { m.HEAP32[(argv >> 2) + i] = at; });
    try {
      const code = call(held.length, argv);
      return { code, out: m.UTF8ToString(m._ratolin_engine_out(), m._ratolin_engine_out_size()),
               said: m.UTF8ToString(m._ratolin_engine_said()) };
    } finally {
      held.forEach((at) => m._free(at));
      m._free(argv);
    }
  }

  // ratolin-calc ARGS: its exit code (0, 1 "Nesmyslný výsledek", 2 refused),
  // standard output and what it said on standard error.
  answer(args) { return this.run(this.m._ratolin_engine_answer, args); }

  // The drawing of ARGS as the page draws it (json), or why there is none.
  picture(args) { return this.run(this.m._ratolin_engine_picture, args); }

  // A number as ratolin-calc's text shows it.
  shown(v) { return this.m.UTF8ToString(this.m._ratolin_engine_shown(v)); }
}

// language: 'cs', or a code with the bytes of its catalogue (an ArrayBuffer).
export async function loadEngine(language = 'cs', catalogue = null) {
  const m = await createEngine();
  if (catalogue) {
    const bytes = new Uint8Array(catalogue);
    const at = m._malloc(Math.max(1, bytes.length));
    const code = m._malloc(8);
    try {
      m.HEAPU8.set(bytes, at);
      m.stringToUTF8(language, code, 8);
      if (m._ratolin_engine_speak(at, bytes.length, code) !== 0) throw new Error(`no catalogue for ${language}`);
    } finally {
      m._free(at);
      m._free(code);
    }
  }
  return new Engine(m);
}
