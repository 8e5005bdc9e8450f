// Every text of the workshop page, by language: Czech is the program's own.
// The engine's names, captions, series and reasons come from ratolin-calc in
// the language the page speaks (its catalogue, po/LANG.po, given to the
// engine); a caption of the page's own may stand in `columns` and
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
    otherLanguage: 'English',
    otherLanguageCode: 'en',
    fileNames: { drawing: 'kolo', report: 'protokol', csv: 'vysledky' },
    units: { mm: 'mm', '°': '°', 1: '' },
    columns: {},
    // Wk2 typed is the span over k + 1 teeth, not the mate's span of its column.
    arguments: { Wk2: 'Rozměr přes k + 1 zubů' },
  },
  en: {
    lang: 'en',
    title: 'Ratolin – workshop',
    heading: 'Ratolin · workshop',
    subtitle: 'A spur gear with straight teeth',
    canvasLink: 'The program as on DOS',
    loading: 'Loading the calculation…',
    engineFailed: 'The calculation could not be loaded: {why}',
    offlineReady: 'The page is kept for work without a network too.',
    updated: 'A new version of the page is ready: it loads the next time it opens.',

    inputs: 'Input',
    series: 'Module series',
    seriesShort: { A: 'Series A', B: 'Series B', own: 'Own' },
    variant: 'Quantities entered',
    measured: { Wk: 'z, Wk', M: 'z, M' },
    measuredTitle: { Wk: 'module from the span measurement', M: 'module from the dimension over pins' },
    hint: 'A decimal point or comma.',
    seriesHint: 'The module must be a value of the series; − and + step through it.',
    smaller: 'Smaller module of the series',
    larger: 'Larger module of the series',
    sign: 'Change the sign: {name}',
    shift: 'Profile shift',
    mate: 'Mate',
    checks: 'Inspection',
    allowances: 'Allowances',
    more: 'More input',
    required: 'Enter {names}.',

    groups: {
      indicators: 'Indicators',
      form: 'Quantities of the gear',
      checks: 'Inspection dimensions',
      pair: 'Pair with the mate',
      machine: 'At the machine',
      other: 'More',
    },
    entered: 'entered',
    none: '—',
    yes: 'yes',
    no: 'no',
    noIndicator: 'No indicator.',
    neighbours: 'Nearest modules of series {series}: {below} and {above}.',
    noneBelow: '(none smaller)',
    noneAbove: '(none larger)',
    // What each indicator means and what to do, as the help says it.
    indicatorWhy: {
      bz: 'The number of teeth is less than 14 (for the profile shift x given) or not a whole number. The gear ' +
          'would be undercut in generating: raise the number of teeth or the profile shift x; a number of teeth ' +
          'that is not whole means the diameter does not fit the module.',
      bm: 'The module computed is not a value of the series chosen (judged at 4 decimals). Change the diameter ' +
          'or the number of teeth, choose another series or a module of your own.',
      bv: 'Some quantity came out zero or negative, or the gear or the pair cannot be made, assembled or ' +
          'measured. Such a gear is no solution: enter other values.',
      bp: 'Some quantity is positive but less than 0.0001 mm, so at 4 decimals it shows as 0. ' +
          'Enter larger values.',
    },

    picture: 'Gear',
    pictureLabel: 'Outline of the gear z = {z}, m = {m}',
    pairLabel: 'Gear pair z = {z} and {z2}, m = {m}',
    cannotDraw: 'Such a gear cannot be drawn: the indicators say why.',
    turn: 'Turn',
    zoomIn: 'Zoom in',
    zoomOut: 'Zoom out',
    tooth: 'Tooth',
    whole: 'Whole',
    pictureHint: 'Two fingers, the mouse wheel or the keys + and − zoom to a tooth; dragging moves it.',

    actions: 'Results',
    copy: 'Copy',
    share: 'Share',
    download: 'Download',
    files: { svg: 'Drawing SVG', dxf: 'Outline DXF', report: 'Report', csv: 'Table CSV' },
    copied: 'The results are on the clipboard.',
    notCopied: 'Could not copy to the clipboard: {why}',
    downloaded: 'Downloaded: {name}',
    notDownloaded: 'No file was made: {why}',
    shareTitle: 'Ratolin: {what}',

    footer: 'Ratolin {version} · the calculations are those of ratolin-calc',
    source: 'Source code',
    licence: 'Licence (MIT)',
    otherLanguage: 'Česky',
    otherLanguageCode: 'cs',
    fileNames: { drawing: 'gear', report: 'report', csv: 'results' },
    units: { mm: 'mm', '°': '°', 1: '' },
    columns: {},
    arguments: { Wk2: 'Span over k + 1 teeth' },
  },
};

// The page's language: ?lang=en or ?lang=cs, as the program's page has it;
// else Czech, its own (whatever the browser's, so a page opened from the
// program's stays in the program's language).
export function languageOf(search) {
  const asked = new URLSearchParams(search).get('lang');
  return asked && kTexts[asked] ? asked : 'cs';
}

export function textsFor(language) {
  return kTexts[language] || kTexts.cs;
}

// text with each {name} replaced by values[name].
export function fill(text, values) {
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}
