#include "cli/ratolin_calc.hpp"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/command.hpp"
#include "cli/output.hpp"
#include "drawing/drawing.hpp"
#include "format/text_format.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"
#include "platform/dos/doschyby.hpp"
#include "platform/dos/filestream.hpp"
#include "platform/dos/newfile.hpp"
#include "platform/dos/stream.hpp"
#include "platform/pc/cp852.hpp"
#include "report_text/save_texts.hpp"

namespace ratolin::cli {

namespace {

// The help a piece at a time (a paragraph, an input, an option, an example),
// each its own text to translate, so a change is translated where it is made.
constexpr const char* kHelp[] = {
    "Použití: ratolin-calc [-s A|B|own] NÁZEV=HODNOTA NÁZEV=HODNOTA [NÁZEV=HODNOTA...]\n"
    "                      [-f text|report|csv|json|svg|dxf] [-u] [-o SOUBOR]\n"
    "                      [--machine] [--plates KRUHY] [--change-gears KOLA]\n"
    "                      [--curves spline|arcs|lines]\n"
    "         ratolin-calc -h | --help        ratolin-calc --version\n",
    "\n"
    "Výpočet čelního ozubeného kola programu Ratolin z příkazové řádky: ze dvou\n"
    "zadaných veličin spočte všech třináct veličin a čtyři hlášení, stejně jako\n"
    "obrazovka výpočtu.\n",
    "\n"
    "Zadávané veličiny (dvojice jedné z variant z m, D m, Da m, Df m, D z, Da z, Df z):\n",
    "  z   počet zubů                   D   průměr roztečné kružnice [mm]\n",
    "  m   modul [mm]                   Da  průměr hlavové kružnice [mm]\n"
    "                                   Df  průměr patní kružnice [mm]\n",
    "Hodnota: číslice s desetinnou tečkou nebo čárkou, nejvýše 1000, nenulová;\n"
    "z je celé číslo. Veličina zadaná víckrát dává seznam (z=17 z=19), NÁZEV=OD..DO\n"
    "rozsah celých čísel po 1 (z=17..60); každá kombinace je jeden řádek.\n",
    "\n"
    "Nad rámec programu (základní profil 20°, hlava m, pata 1,25 m; ISO 21771):\n",
    "  x=X        součinitel posunutí profilu, -1 až 2 (výchozí 0):\n"
    "             Da = m·(z + 2 + 2x), Df = m·(z - 2,5 + 2x); Nutná korekce\n"
    "             svítí pro x < x_min = (14 - z)/17 a text radí rozsah x, který\n"
    "             ji odstraní a zub ponechá (nebo řekne, že žádné x nestačí)\n",
    "  dp=D       průměr měřicích válečků (výchozí 1,728·m)\n",
    "  z2=N x2=X  protikolo: a = m·(z + z2)/2, i = z2/z, provozní úhel záběru\n"
    "             inv alfa_w = inv alfa + 2·tg alfa·(x + x2)/(z + z2),\n"
    "             aw = a·cos alfa/cos alfa_w, y = (aw - a)/m; hlavy zkrácené\n"
    "             o k_tip·m, k_tip = x + x2 - y (Da1, Da2); hlavové vůle c, c2;\n"
    "             součinitel záběru profilu eps_a; rozměry protikola\n",
    "  tips=full  hlavy soukolí nezkrácené, m·(z + 2 + 2x) (výchozí tips=shortened)\n",
    "  Wk=W k=N z=N   modul z rozměru přes k zubů (x volitelně)\n",
    "  M=M dp=D z=N   modul z rozměru přes dva válečky\n",
    "  Wk=W Wk2=W2 k=N z=N [Da=D] [Df=D] [M=M dp=D]   kolo určené z více měření\n"
    "             (Wk2 přes k + 1 zubů): pb = Wk2 - Wk = pi·m·cos alfa dá modul\n"
    "             řady A, B nebo palcovou rozteč DP, Da a Df posunutí x, boky\n"
    "             ztenčení zubu; odchylky měření a moduly téměř stejně dobré\n",
    "  As=HORNÍ,DOLNÍ (nebo As_ne= As_ni=)  úchylky tloušťky zubu [mm]: mezní\n"
    "             s, Wk (o úchylku·cos alfa) a M (přesně, pro ztenčený zub)\n",
    "  As2=…, Aa=…  (As2_ne= As2_ni=, Aa_e= Aa_i=)  úchylky protikola a osové\n"
    "             vzdálenosti: boční vůle jt a jn nejmenší a největší; soukolí\n"
    "             bez kladné vůle se zasekne (Nesmyslný výsledek)\n",
    "  --machine  na frézce: modulová fréza (sady 8 a 15 kusů), hloubka řezu\n"
    "             2,25·m (+ ztenčení/(2·tg alfa)), dělení na dělicím přístroji 40:1\n",
    "  --plates brown-sharpe|cincinnati|SEZNAM|SOUBOR   kruhy dělicích kotoučů\n",
    "  --change-gears brown-sharpe|SEZNAM|SOUBOR   výměnná kola (dif. dělení)\n",
    "  grade=TEXT stupeň přesnosti do tabulky výkresu (svg, dxf)\n",
    "  beta=B     šikmé zuby, úhel sklonu 0 až 45° (seznam, rozsah): m je normálný\n"
    "             modul mn, D = z·mn/cos beta; mt, alfa_t, beta_b, zn = z/cos³beta,\n"
    "             stoupání pz, sn, san, rozměr přes kuličky Mb\n",
    "  hand=right|left (R, L)   smysl stoupání (výchozí right; protikolo opačný)\n",
    "  bw=B       šířka ozubení: eps_b, eps_g, a zda se vejdou čelisti Wk\n",
    "  z2=rack    hřeben jako protikolo: vzdálenost roztečné přímky rack_a =\n"
    "             D/2 + x·mn, rozteč, posuv na otáčku pi·D, eps_a\n",
    "Vždy vypsány kontrolní rozměry: db = m·z·cos alfa (základní kružnice),\n"
    "dFf (kde začíná evolventa), s = m·(pi/2 + 2x·tg alfa), sa (tloušťka na hlavě),\n"
    "k (počet měřených zubů) a měřitelné k_min až k_max,\n"
    "Wk = m·cos alfa·(pi·(k - 0,5) + z·inv alfa) + 2x·m·sin alfa (přes zuby),\n"
    "M (rozměr přes válečky), použitelné válečky dp_min až dp_max, váleček dp_std\n"
    "ze sady kalibrů a M_std přes něj; inv alfa = tg alfa - alfa. Rozměr, který\n"
    "nelze změřit, je \"-\" s důvodem. -f report s nimi jako okno programu.\n",
    to_translate("\n"
                 "Volby:\n"),
    "  -s, --series A|B|own   řada modulů: A (výchozí), B, own = vlastní modul;\n"
    "                         zadaný modul musí být hodnotou řady\n",
    "  -f, --format FORMÁT    text (výchozí); report = protokol, jak ho program uloží\n"
    "                         (CR LF, řádky oddělené znakem FF); csv; json;\n"
    "                         svg = výkres kola v mm; dxf = obrys kola pro CAD\n"
    "                         (jedno kolo: bez seznamů a rozsahů)\n",
    "      --curves TVAR      boky a přechodové křivky výkresu, každý kus do\n"
    "                         0,0001 mm od skutečné křivky: spline (výchozí) =\n"
    "                         Bézierovy křivky v svg, SPLINE v dxf; arcs = jen\n"
    "                         oblouky (dvojoblouky); lines = lomená čára z úseček\n",
    "  -u, --units            csv: druhý řádek záhlaví s jednotkami sloupců\n",
    "  -o, --output SOUBOR    zápis do nového souboru; existující se nikdy nepřepíše\n",
    to_translate("  -h, --help             tato nápověda\n"
                 "      --version          verze programu\n"),
    "\n"
    "Návratový kód: 0 vše spočteno, 1 některý řádek je \"Nesmyslný výsledek\",\n"
    "2 chybné použití, odmítnutá hodnota nebo nezapsaný výstup.\n",
    "\n"
    "Příklady: ratolin-calc z=17..60 m=2 -f csv\n",
    "          ratolin-calc Da=44.11 z=20      (modul opotřebeného kola)\n",
    "          ratolin-calc z=12 m=2 x=0.2     (korekce, kterou program žádá)\n",
    "          ratolin-calc z=20 m=2 z2=40     (soukolí)\n",
    "          ratolin-calc z=12 m=3 x=0.6 z2=24 x2=0.36   (zkrácené hlavy)\n",
    "          ratolin-calc Wk=15.3209 k=3 z=20   (opotřebené kolo podle Wk)\n",
    "          ratolin-calc Wk=15.3009 Wk2=21.2051 k=3 z=20   (modul 2, ztenčený)\n",
    "          ratolin-calc z=20 m=2 z2=40 As=-0.05,-0.1 As2=-0.05,-0.1 Aa=0.03,-0.03\n",
    "          ratolin-calc z=12 m=3 beta=30 z2=60 bw=20   (šikmé soukolí)\n",
    "          ratolin-calc z=20 m=2 z2=rack   (kolo s hřebenem)\n",
    "Více v ratolin-calc(1).\n",
};

std::string usage_text(const Command& c) {
  if (!c.help) return std::string("ratolin-calc (Ratolin) ") + RATOLIN_VERSION + "\n";
  std::string t;
  for (const char* piece : kHelp) t += tr_utf8(piece);
  return t;
}

// The locale's character set is UTF-8; a locale that names UTF-8 but is not
// installed counts by its name.
bool locale_is_utf8() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc != static_cast<locale_t>(0)) {
    bool utf8 = std::string_view(nl_langinfo_l(CODESET, loc)) == "UTF-8";
    freelocale(loc);
    return utf8;
  }
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v == nullptr || *v == '\0') continue;
    std::string name(v);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
  }
  return false;
}

// A text in the language spoken, on standard error after the program's name.
void tell(const std::string& utf8_text, bool utf8) {
  std::string t = format::for_locale("ratolin-calc: " + utf8_text + "\n", utf8);
  std::fwrite(t.data(), 1, t.size(), stderr);
}

// What the reader, the engine or a drawing said (Czech) in the language spoken.
void say(const std::string& czech, bool utf8) { tell(tr_said(czech), utf8); }

// One of the save dialog's texts, without its margin blank, with the name.
std::string save_text(const char* cp852_format, const std::string& name) {
  std::string f = cp852_to_utf8(tr(cp852_format));
  std::size_t at = f.find("%s");
  if (at != std::string::npos) f.replace(at, 2, visible_argument(name));
  return f.erase(0, f.find_first_not_of(' '));
}

std::string reason(int err) {
  return cp852_to_utf8(tr(doschyba_text(err)));
}

// Text on standard output, checked like the rows: false when it did not arrive.
bool print(const std::string& utf8_text, bool utf8) {
  std::string t = format::for_locale(utf8_text, utf8);
  FileStream out;
  out.set_text(false);
  if (out.attach(STDOUT_FILENO) == 0) out.write(t.data(), t.size());
  return out.close() == 0;
}

int output_failed(int err, bool utf8) {
  tell(worded(tr_utf8("Výstup se nepodařilo zapsat. %s"), {save_text(kTextSystemSaid, reason(err))}), utf8);
  return kExitRefused;
}

}  // namespace

int ratolin_calc(const std::vector<std::string>& args, const std::string& refused_language) {
  bool utf8 = locale_is_utf8();
  if (!refused_language.empty()) {
    say(worded("RATOLIN_LANG=%s: takový jazyk neznám, jazyky jsou cs a en", {visible_argument(refused_language)}), utf8);
    return kExitRefused;
  }
  Command c;
  if (std::string why = read_command(args, c); !why.empty()) {
    say(why, utf8);
    return kExitRefused;
  }
  if (c.help || c.version) {
    if (!print(usage_text(c), utf8)) return output_failed(errno, utf8);
    return kExitDone;
  }

  bool text = c.format == Format::report;  // the report's line ends are CR LF, as saved
  // A drawing is decided whole before anything is written: refused, no file.
  // Its outline is then written as it is generated.
  Drawing drawing;
  if (is_drawing(c.format)) {
    if (std::string why = prepare_drawing(c, drawing); !why.empty()) {
      say(why, utf8);
      return kExitRefused;
    }
  }
  Written written;
  auto write = [&](OutStream& out) {
    if (is_drawing(c.format)) write_drawing(c, drawing, out);
    else written = write_rows(c, utf8, out);
  };
  if (!c.output.empty()) {
    NewFile f = write_new_file(c.output.c_str(), text, write);
    switch (f.failure) {
      case NewFileFailure::none:
        break;
      case NewFileFailure::exists:
        tell(save_text(kTextExists, c.output), utf8);
        return kExitRefused;
      case NewFileFailure::create:
        tell(save_text(kTextCannotOpen, c.output) + " " + save_text(kTextSystemSaid, reason(f.err)), utf8);
        return kExitRefused;
      case NewFileFailure::write:
        tell(save_text(kTextNotSaved, c.output) + " " + save_text(kTextSystemSaid, reason(f.err)), utf8);
        return kExitRefused;
    }
  } else {
    FileStream out;
    out.attach(STDOUT_FILENO);
    out.set_text(text);
    write(out);
    if (out.close() != 0) return output_failed(errno, utf8);
  }
  if (!written.refused.empty()) {
    say(written.refused, utf8);
    return kExitRefused;
  }
  return written.sensible ? kExitDone : kExitMeaningless;
}

Answer answer(const std::vector<std::string>& args) {
  Answer a;
  auto refused = [&](const std::string& why) {
    a.code = kExitRefused;
    a.said = tr_said(why);
    return a;
  };
  Command c;
  if (std::string why = read_command(args, c); !why.empty()) return refused(why);
  if (!c.output.empty()) return refused(to_translate("Zde se do souboru nezapisuje: volba -o nejde"));
  if (c.help || c.version) {
    a.out = usage_text(c);
    return a;
  }
  MemoryStream out;
  if (is_drawing(c.format)) {
    Drawing drawing;
    if (std::string why = prepare_drawing(c, drawing); !why.empty()) return refused(why);
    write_drawing(c, drawing, out);
    a.out = std::move(out.text);
    return a;
  }
  Written written = write_rows(c, true, out);
  if (c.format == Format::report) append_crlf(a.out, out.text.data(), out.text.size());
  else a.out = std::move(out.text);
  if (!written.refused.empty()) return refused(written.refused);
  a.code = written.sensible ? kExitDone : kExitMeaningless;
  return a;
}

}  // namespace ratolin::cli
