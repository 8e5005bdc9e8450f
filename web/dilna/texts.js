// Every text of the workshop page, by language: Czech is the program's own.
// The engine's names, captions and series come from its catalogue; a
// language other than Czech puts its own captions in `columns` and
// `arguments` by key. {name} in a text is filled in where it is used.
export const kTexts = {
  cs: {
    lang: 'cs',
    title: 'Ratolin – dílna',
    heading: 'Ratolin · dílna',
    subtitle: 'Čelní ozubené kolo s přímými zuby',
    canvasLink: 'Program jako v DOSu',
    // Written into the page by the build (web/dilna/texts.cmake): shown where no script runs.
    notStarted: 'Načítá se… Stránka se otevírá přes webový server.',
    loading: 'Načítá se výpočet…',
    engineFailed: 'Výpočet se nepodařilo načíst: {why}',
    offlineReady: 'Stránka je uložena i pro práci bez sítě.',
    updated: 'Nová verze stránky je připravena: načte se při příštím otevření.',

    inputs: 'Zadání',
    series: 'Řada modulů',
    seriesShort: { A: 'Řada A', B: 'Řada B', own: 'Vlastní' },
    variant: 'Zadávané veličiny',
    measured: { Wk: 'z, Wk', M: 'z, M' },
    measuredTitle: { Wk: 'modul z rozměru přes zuby', M: 'modul z rozměru přes válečky' },
    hint: 'Desetinná tečka i čárka.',
    seriesHint: 'Modul musí být hodnotou řady; tlačítka − a + ji projdou.',
    smaller: 'Menší modul řady',
    larger: 'Větší modul řady',
    sign: 'Změnit znaménko: {name}',
    shift: 'Posunutí profilu',
    mate: 'Protikolo',
    checks: 'Kontrola',
    allowances: 'Úchylky',
    more: 'Další zadání',
    required: 'Zadejte {names}.',

    groups: {
      indicators: 'Hlášení',
      form: 'Veličiny kola',
      checks: 'Kontrolní rozměry',
      pair: 'Soukolí s protikolem',
      machine: 'U stroje',
      other: 'Další',
    },
    entered: 'zadáno',
    none: '—',
    yes: 'ano',
    no: 'ne',
    noIndicator: 'Žádné hlášení.',
    neighbours: 'Nejbližší moduly řady {series}: {below} a {above}.',
    noneBelow: '(menší není)',
    noneAbove: '(větší není)',
    // What each indicator means and what to do, as the help says it.
    indicatorWhy: {
      bz: 'Počet zubů je menší než 14 (pro zadané posunutí profilu x) nebo není celé číslo. Kolo by se při ' +
          'odvalování podřezalo: zvyšte počet zubů nebo posunutí profilu x; necelý počet zubů znamená, že ' +
          'průměr neodpovídá modulu.',
      bm: 'Vypočtený modul není hodnotou zvolené řady (posuzuje se na 4 desetinná místa). Upravte průměr nebo ' +
          'počet zubů, zvolte jinou řadu nebo vlastní modul.',
      bv: 'Některá veličina vyšla nulová nebo záporná, nebo kolo či soukolí nelze vyrobit, smontovat nebo ' +
          'změřit. Takové kolo není řešením: zadejte jiné hodnoty.',
      bp: 'Některá veličina je kladná, ale menší než 0,0001 mm, takže se na 4 desetinná místa ukáže jako 0. ' +
          'Zadejte větší hodnoty.',
    },

    picture: 'Kolo',
    pictureLabel: 'Obrys kola z = {z}, m = {m}',
    pairLabel: 'Soukolí z = {z} a {z2}, m = {m}',
    cannotDraw: 'Takové kolo nelze nakreslit: důvod je v hlášení.',
    turn: 'Otáčet',
    zoomIn: 'Přiblížit',
    zoomOut: 'Oddálit',
    tooth: 'Zub',
    whole: 'Celé',
    pictureHint: 'Dvěma prsty, kolečkem myši nebo klávesami + a − se přiblíží zub; tažením se posune.',

    actions: 'Výsledky',
    copy: 'Kopírovat',
    share: 'Sdílet',
    download: 'Stáhnout',
    files: { svg: 'Výkres SVG', dxf: 'Obrys DXF', report: 'Protokol', csv: 'Tabulka CSV' },
    copied: 'Výsledky jsou ve schránce.',
    notCopied: 'Do schránky se nepodařilo kopírovat: {why}',
    downloaded: 'Staženo: {name}',
    notDownloaded: 'Soubor nevznikl: {why}',
    shareTitle: 'Ratolin: {what}',

    footer: 'Ratolin {version} · výpočty jsou tytéž jako ratolin-calc',
    source: 'Zdrojový kód',
    licence: 'Licence (MIT)',
    units: { mm: 'mm', '°': '°', 1: '' },
    columns: {},
    arguments: {},
  },
};

// The table for the browser's language, else Czech.
export function textsFor(languages) {
  for (const l of languages || []) {
    const t = kTexts[String(l).toLowerCase().split('-')[0]];
    if (t) return t;
  }
  return kTexts.cs;
}

// text with each {name} replaced by values[name].
export function fill(text, values) {
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}
