// The three overall-diagnosis modules built from the chart: the life-long
// energy curve, the key persons read from the guardian stems, and the coming
// turning points. Sentences given in three versions follow the writing tone:
// standard, assertive, gentle.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/cycle.hpp"
#include "engine/isouhou.hpp"
#include "engine/stars.hpp"
#include "texts/modules.hpp"
#include "texts/text_util.hpp"

namespace hoshido::texts {
namespace {

using engine::InteractionKind;

// Chooses the sentence for the writing tone; any tone that is neither assertive nor gentle gets
// the standard text.
std::string pick(Tone tone, std::string_view standard, std::string_view assertive, std::string_view gentle) {
  return std::string(tone == Tone::assertive ? assertive : tone == Tone::gentle ? gentle : standard);
}

// Plain decimal digits, spliced into the Japanese sentences.
std::string num(int n) { return std::to_string(n); }

// Every builder goes through here, so a context without a chart stops the module with
// ModuleBuildFailure instead of dereferencing null.
const engine::Meishiki& chartOf(const ModuleContext& context) {
  if (context.meishiki == nullptr) throw ModuleBuildFailure{};
  return *context.meishiki;
}

// The age shown for a year, never below 0.
int ageIn(const ModuleContext& context, int year) {
  const engine::Meishiki& m = chartOf(context);
  // The chart's birth year and setsunen feed the engine's age rule, which is chosen by
  // context.ageDisplayMode.
  return std::max(0, engine::ageOf(year, m.input.date.year, m.koyomi.setsunen, context.ageDisplayMode));
}

// The month pillar of civil month 1–12 of a year: January takes the 丑 month
// of the previous year's stem.
engine::Kanshi civilMonthKanshi(int year, int month) {
  // The year pillar index modulo 10 gives the year stem, which together with the month's branch
  // fixes the month pillar. For January the stem comes from year − 1, so a January uses the
  // previous year's stem.
  const int yearKan = engine::yearKanshiIndex(month >= 2 ? year : year - 1) % 10;
  return engine::kanshiOf(engine::monthKanshiIndex(yearKan, engine::civilMonthShi(month)));
}

// True when any interaction in the list is of the given kind; an empty list gives false.
bool hasKind(const engine::InteractionList& list, InteractionKind kind) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Interaction& i) { return i.kind == kind; });
}

// ---- Key-person table ----------------------------------------------------------

struct KeyPerson {
  // Star name that is matched against the result of shuseiOf.
  std::string_view star;
  // Who the star stands for, quoted in parentheses after the star.
  std::string_view relation;
  // Advice sentence appended after the relation sentence, the same in every tone.
  std::string_view advice;
};

// Ten rows, one per main star; the sentences here do not vary with the tone.
constexpr std::array<KeyPerson, 10> kKeyPersons = {{
    {"貫索星", "兄弟姉妹・対等な友人・独立した同志",
     "同じ目線で切磋琢磨できる相棒や、利害を超えた親友の存在が、あなたの背中を押してくれます。"},
    {"石門星", "仲間・人脈・あなたを担ぐ集団のネットワーク",
     "一人で抱えず、人の輪・コミュニティの力を借りること。多くの仲間に支えられて道が開けます。"},
    {"鳳閣星", "子供・後輩・自然体で楽しませてくれる目下の人",
     "年下や教え子、無邪気に楽しむ存在との関わりが、あなたの心を解きほぐし運を循環させます。"},
    {"調舒星", "子供・弟子・感性で繋がる表現者",
     "繊細な感性を分かち合える相手や、育てる対象の存在が、あなたの才能を引き出してくれます。"},
    {"禄存星", "父親・（男性は）妻・財や愛情をもたらす人",
     "家族や身近な援助者、現実的な支えとなる人を大切にすることで、豊かさの巡りが整います。"},
    {"司禄星", "父親・（男性は）妻・堅実に支えてくれる家庭の人",
     "足元を固めてくれる堅実な伴侶や家族の存在が、あなたの土台となり安心を与えてくれます。"},
    {"車騎星", "（女性は）夫・上司・規律と緊張を与える人",
     "厳しくも筋を通す上司や、刺激をくれる相手との出会いが、あなたを鍛え引き上げてくれます。"},
    {"牽牛星", "（女性は）夫・名誉ある上長・あなたに役割を与える人",
     "信頼して役割を任せてくれる目上や伴侶の存在が、あなたの社会的な飛躍の鍵を握ります。"},
    {"龍高星", "母親・師・独自の知恵を授けてくれる目上の人",
     "困った時は一人で抱え込まず、母親や、独自の視点を持つ先輩に頼ることで道が開けます。"},
    {"玉堂星", "母親・恩師・伝統や学問を授けてくれる人",
     "知識や教養を授けてくれる恩師・母性的な存在を頼ること。学びの縁が人生を導きます。"},
}};

// Searches the ten rows in order. A star name that is not in the table aborts the module with
// ModuleBuildFailure rather than yielding an empty person.
const KeyPerson& keyPersonOf(std::string_view star) {
  for (const KeyPerson& k : kKeyPersons) {
    if (k.star == star) return k;
  }
  throw ModuleBuildFailure{};
}

}  // namespace

// ---- 一生のバイオリズム ------------------------------------------------------------

ModuleText buildLifeBiorhythm(const ModuleContext& context, Tone tone) {
  const engine::Meishiki& m = chartOf(context);
  const int total = m.suuriho.total;
  // The three life-period sub-stars, in the order early, middle, late.
  const std::string_view stars[] = {m.yosen.jusei.early, m.yosen.jusei.middle, m.yosen.jusei.late};
  int high = 0, low = 0;
  bool tenshou = false;
  // The first pass seeds both high and low with its own energy, so no sentinel is needed. The loop
  // also notes whether 天将星 appears in any period.
  for (std::size_t i = 0; i < 3; ++i) {
    const int e = engine::juseiEnergy(stars[i]);
    high = i == 0 ? e : std::max(high, e);
    low = i == 0 ? e : std::min(low, e);
    tenshou = tenshou || stars[i] == "天将星";
  }
  // For energies 4, 10 and 7 this gives high 10, low 4 and swing 6, which selects the large-wave
  // text below.
  const int swing = high - low;
  // A chart counts as strong when 天将星 appears in any period, the total is 150 or more, or any
  // single period reaches 11 or more. Otherwise it counts as weak.
  const bool strong = tenshou || total >= 150 || high >= 11;
  const std::string type = strong ? "身強（エネルギーの強い）" : "身弱（エネルギーの繊細な）";

  // With 天将星 the opening skips the numbers; otherwise it states the total, high, low and swing.
  const std::string opening =
      tenshou ? "三大従星に最大の星「天将星」を擁するあなたは、十二大従星中で最も強烈なエネルギーの波を宿す" + type +
                    "タイプです。"
              : "あなたの三大従星のエネルギー総量は" + num(total) + "点、波の振れ幅（最大" + num(high) + "点〜最小" +
                    num(low) + "点）は" + num(swing) + "点で、" + type + "タイプの運気曲線を描きます。";
  // A swing of 6 or more picks the big-wave texts, and anything less picks the steady ones.
  const std::string wave =
      swing >= 6
          ? pick(tone,
                 "初年・中年・晩年でエネルギーの高低差が大きく、人生の山と谷がはっきりと分かれるダイナミックなバイオリ"
                 "ズムです。活躍期の爆発力が際立つ一方、低い時期は思い切って充電に徹する切り替えが運を分けます。",
                 "初年・中年・晩年の高低差が大きい、山と谷が明確な運勢です。山では迷わず打って出なさい。谷では潔く充電"
                 "に徹すること——この切り替えの潔さが、あなたの人生の勝敗を分けます。",
                 "初年・中年・晩年でエネルギーの高低差が大きい、山と谷のはっきりした人生行路です。山の時期は思いきり羽"
                 "ばたいて、谷の時期は焦らずゆっくり充電してくださいね。切り替え上手になるほど、波はあなたの味方になり"
                 "ます。")
          : pick(tone,
                 "初年・中年・晩年のエネルギー差が比較的ゆるやかで、生涯を通して安定した運気を保ちやすいバイオリズムで"
                 "す。極端な浮き沈みが少ないぶん、長期戦で着実に積み上げるほど強さを発揮します。",
                 "初年・中年・晩年の差がゆるやかな、安定型のバイオリズムです。浮き沈みの少なさは長期戦の強さです。焦ら"
                 "ず積み上げ続けなさい。継続こそが、この型の最強の戦い方です。",
                 "初年・中年・晩年のエネルギー差がゆるやかで、生涯を通して安定した運気を保ちやすいタイプです。大きな波"
                 "に振り回されにくいぶん、コツコツ積み重ねるほど強くなれます。ご自分のペースで大丈夫です。");
  // The advice follows strength, not swing, so a weak chart with a large swing still gets the weak
  // advice.
  const std::string advice =
      strong
          ? pick(tone,
                 "山の時期（エネルギーが満ちる大運）には外へ大きく打って出る勝負を、谷の時期には学び・療養・人間関係の"
                 "棚卸しといった内向きの充電を——強いエネルギーを持つあなたは、谷の時期にこそ意識的にブレーキを踏むこ"
                 "とで、続く山で一気に飛躍できます。波そのものは変えられませんが、季節に合った過ごし方を選ぶことが、あ"
                 "なたの人生の歩留まりを最大化する鍵です。",
                 "山の大運では迷わず勝負に出なさい。谷の大運では意識的にブレーキを踏むこと。強いエネルギーの持ち主ほど"
                 "、谷での自制が次の山の跳躍力に変わります。波は変えられません——乗り方で勝ちなさい。",
                 "山の時期は思いきって外へ、谷の時期は学びや休息、人間関係の手入れなど内側の充電にあててください。エネ"
                 "ルギーの強いあなたは、谷で少しブレーキを踏んであげるだけで、次の山でぐんと跳べます。波は変えられなく"
                 "ても、乗り方はいつでも選べますからね。")
          : pick(tone,
                 "山の時期（エネルギーが満ちる大運）には外へ大きく打って出る勝負を、谷の時期には学び・療養・人間関係の"
                 "棚卸しといった内向きの充電を——繊細なエネルギーのあなたは、無理な拡大を避けて波に逆らわず過ごすこと"
                 "で、息の長い活躍を実現できます。波そのものは変えられませんが、季節に合った過ごし方を選ぶことが、あな"
                 "たの人生の歩留まりを最大化する鍵です。",
                 "繊細なエネルギーのあなたは、無理な拡大戦を選んではいけません。波に逆らわず、山では確実に取り、谷では"
                 "徹底して守る。息の長い戦い方こそ、この型の必勝法です。",
                 "繊細なエネルギーのあなたは、無理をしないことがいちばんの開運です。波に逆らわず、山ではのびのびと、谷"
                 "ではゆっくり休んで。細く長く続けることが、息の長い活躍につながります。");
  // The label carries the total and the type. The first paragraph joins the opening and the wave
  // text; the second joins the ten-year cycle sentence and the advice.
  return {"一生のバイオリズム（総エネルギー " + num(total) + "点・" + type + "）",
          {opening + wave, "大運は約10年ごとに季節を変え、この" + num(total) +
                               "点のエネルギーが時期によって高く満ちたり、静かに引いたりを繰り返します。" + advice}};
}

// ---- 人生を導く重要人物 --------------------------------------------------------------

ModuleText buildKeyPersons(const ModuleContext& context, Tone tone) {
  const engine::Meishiki& m = chartOf(context);
  // The day pillar's stem is the self stem against which each guardian stem is turned into a main
  // star.
  const int day = m.insen.pillars.day.kan;
  const std::string p(engine::stemGlyph(m.shugoshin.primary));
  const std::string s(engine::stemGlyph(m.shugoshin.secondary));
  // Each guardian stem is mapped to its main star relative to the day stem, then to a table row.
  // If either lookup fails, the module ends with ModuleBuildFailure.
  const KeyPerson& first = keyPersonOf(engine::shuseiOf(day, m.shugoshin.primary));
  const KeyPerson& second = keyPersonOf(engine::shuseiOf(day, m.shugoshin.secondary));
  const std::string P(first.star), S(second.star);

  // Only whether the primary guardian already appears in the chart is checked. The missing case
  // names the stem to watch for in later fortune periods.
  const std::string presence =
      m.shugoshin.presence.primaryInMeishiki
          ? pick(tone,
                 "この守護神は既にあなたの命式の中に備わっており、生まれながらにこうした人物の援助を受けやすい恵まれた"
                 "星回りです。",
                 "この守護神は既にあなたの命式に備わっています。生まれながらに援助を受けやすい——遠慮なくその恵みを使"
                 "いなさい。",
                 "この守護神はもともとあなたの命式に備わっています。生まれつき、こうした人の助けを受け取りやすい恵まれ"
                 "た星回りなんですよ。")
          : pick(tone,
                 "この守護神はあなたの命式の中には無いため、後天運（大運・年運）でこの干（" + p +
                     "）が巡ってくる時期の出会いが、人生を飛躍させる決め手になります。",
                 "この守護神は命式の中にはありません。ならば後天運（大運・年運）でこの干（" + p +
                     "）が巡る時期の出会いを逃さないことです。それが飛躍の決め手になります。",
                 "この守護神は命式の中には無いぶん、後天運（大運・年運）でこの干（" + p +
                     "）が巡ってくる時期の出会いが、飛躍の大切な鍵になります。その季節の出会いを、楽しみにしていてく"
                     "ださい。");
  // Names both guardians with their stars and ends with the secondary row's advice.
  const std::string secondary = "第二守護神である【" + s + "】は、あなたにとって【" + S + "（" +
                                std::string(second.relation) + "）】を象徴します。第一守護神（" + p + "＝" + P +
                                "）の力を、第二守護神（" + s + "＝" + S +
                                "）の働きで補い活かすことで、二本の柱が完全に機能し、運勢が安定して大きく開いていきま"
                                "す。" +
                                std::string(second.advice);
  const std::string closing = pick(
      tone,
      "人生の要所では、一人の力で抱え込まず、宿命的に縁の深いこれらの人物と適切に手を結ぶこと——それが運を最大化する"
      "算命学の核心です。",
      "要所で一人で抱え込んではいけません。宿命的に縁の深いこれらの人物と、迷わず手を結びなさい。それが運を最大化す"
      "る算命学の核心です。",
      "人生の要所では、どうか一人で抱え込まないでください。宿命的にご縁の深いこれらの人と手を取り合うことが、あなた"
      "の運をいちばん大きく開いてくれます。");
  // The label names the primary stem and star, but only the secondary stem. Paragraph one covers
  // the primary guardian; paragraph two covers the secondary guardian plus the closing.
  return {"人生を導く重要人物（第一：" + p + "＝" + P + " / 第二：" + s + "）",
          {"あなたの第一守護神は【" + p + "】であり、これは宿命において【" + P + "（" + std::string(first.relation) +
               "）】を象徴します。" + std::string(first.advice) + presence,
           secondary + closing}};
}

// ---- 今後の重大転機と日付 -----------------------------------------------------------

namespace {

// One civil month's strongest interaction: the month number, the interaction's name, its
// phenomenon text, and its weight, which serves as the ranking score.
struct MonthCandidate {
  int month = 0;
  std::string_view name;
  std::string_view phenomenon;
  int score = 0;
};

// The heaviest interaction of each civil month of the year with the chart;
// the three heaviest months (earlier first on equal scores), in month order.
std::vector<MonthCandidate> monthCandidates(const engine::Meishiki& m, int year) {
  std::vector<MonthCandidate> all;
  for (int month = 1; month <= 12; ++month) {
    // The month's pillar is set as a guest against the chart's pillars, and only the heaviest
    // resulting interaction is kept; months with no interaction are skipped.
    const auto strongest = engine::strongestInteraction(engine::guestInteractions(m.insen, civilMonthKanshi(year, month)));
    if (!strongest) continue;
    all.push_back({month, strongest->name(), phenomenonText(strongest->name(), strongest->against()),
                   engine::interactionWeight(strongest->kind)});
  }
  // Months are pushed in calendar order, and the stable sort keeps that order among equal scores,
  // so ties go to the earlier month. For scores Jan 3, Apr 5, Jul 3, Oct 3 the ranking is Apr,
  // Jan, Jul, Oct; the cut keeps Apr, Jan, Jul, and the final sort gives Jan, Apr, Jul.
  std::stable_sort(all.begin(), all.end(), [](const MonthCandidate& a, const MonthCandidate& b) { return a.score > b.score; });
  if (all.size() > 3) all.resize(3);
  std::sort(all.begin(), all.end(), [](const MonthCandidate& a, const MonthCandidate& b) { return a.month < b.month; });
  return all;
}

// The first civil month of a year whose pillar clashes in stem and branch
// (天剋地冲) with one of the chart's pillars.
std::optional<int> tenkokuChichuMonth(const engine::Meishiki& m, int year) {
  // Only the year, month and day pillars are tested.
  const engine::Kanshi pillars[] = {m.insen.pillars.year, m.insen.pillars.month, m.insen.pillars.day};
  for (int month = 1; month <= 12; ++month) {
    const engine::Kanshi k = civilMonthKanshi(year, month);
    for (const engine::Kanshi& p : pillars) {
      // floorMod keeps the branch difference in 0–11 even when it is negative, so branches six
      // apart match in either direction: k.shi 2 against p.shi 8 gives −6, which becomes 6. The
      // stems must clash as well.
      if (engine::floorMod(k.shi - p.shi, 12) == 6 && engine::stemsClash(k.kan, p.kan)) return month;
    }
  }
  // No month of the year clashes with any pillar.
  return std::nullopt;
}

// A turning-point label and its paragraphs, appended after the year's month lines.
struct MainPoint {
  std::string label;
  Paragraphs paragraphs;
};

// Tries four sources in a fixed order and returns the first hit. These are a yearly row with 天剋地冲,
// a ten-year period with 天剋地冲, a ten-year 天中殺 period, then a yearly row whose 対冲 involves the day
// pillar. If none matches, it falls back to the calm text.
MainPoint mainTurningPoint(const ModuleContext& context, Tone tone) {
  const engine::Meishiki& m = chartOf(context);
  // Missing yearly or ten-year lists are read as empty through this shared empty vector, so the
  // loops below simply do nothing.
  static const std::vector<engine::FortuneRow> kNoRows;
  const std::vector<engine::FortuneRow>& nenun = context.nenun != nullptr ? *context.nenun : kNoRows;
  const std::vector<engine::FortuneRow>& periods = context.daiun != nullptr ? context.daiun->periods : kNoRows;

  for (const engine::FortuneRow& row : nenun) {
    // Rows without a date are skipped, since the sentence needs a year.
    if (!row.at || !hasKind(row.isohou, InteractionKind::tenkokuChichu)) continue;
    const int y = row.at->year;
    std::string when = num(y) + "年（" + num(ageIn(context, y)) + "歳時）";
    // The month is added only when a civil month of that year itself clashes with one of the
    // pillars.
    if (const auto month = tenkokuChichuMonth(m, y)) when += "、特に" + num(*month) + "月頃";
    return {"天剋地冲が" + num(y) + "年に巡る",
            {"そして人生最大級のターニングポイントとして、天地ともに激しく揺さぶられる「天剋地冲」の時期が【" + when +
                 "】に巡ってきます。住む場所・仕事・人間関係といった環境が根本から組み替わる、終わりと始まりが凝縮した劇"
                 "的な季節です。",
             pick(tone,
                  "この時期は無理に現状を守ろうとするより、変化の波を「脱皮の好機」と捉えて受け流すことが肝心です。大き"
                  "な勝負を仕掛けるなら覚悟を決めて、守るなら徹底して守る——中途半端が最も消耗を招きます。転機を事前に"
                  "知って備えている人は、むしろ飛躍の踏み切り板に変えられます。",
                  "現状にしがみつかないことです。変化の波は「脱皮の好機」と割り切りなさい。勝負するなら覚悟を決め、守る"
                  "なら徹底して守る——中途半端が最悪の消耗を招きます。時期を知って備えたいま、この嵐は飛躍の踏み切り板"
                  "です。",
                  "この時期は、変化を無理に止めようとせず「脱皮の季節が来たんだ」と受け止めてあげてください。攻めるか守"
                  "るかを心に決めておくだけで、消耗はぐっと減ります。前もって知って備えているあなたなら、この波を飛躍の"
                  "きっかけに変えられますよ。")}};
  }

  for (const engine::FortuneRow& period : periods) {
    if (!hasKind(period.isohou, InteractionKind::tenkokuChichu)) continue;
    // The period starts startAge years after setsunen, or ritsuun years after it when startAge is
    // empty: setsunen 1990 with startAge 23 gives 2013. periods is non-empty only when
    // context.daiun is set, and the read of ritsuun relies on that.
    const int year = m.koyomi.setsunen + period.startAge.value_or(context.daiun->ritsuun);
    const int a = ageIn(context, year);
    return {"天剋地冲の大運が" + num(a) + "歳から",
            {"そして人生最大級の変革期として、天地ともに激しく揺さぶられる「天剋地冲」の大運が【" + num(year) + "年（" +
                 num(a) +
                 "歳）頃】から約10年にわたって巡ってきます。人生の土台が大きく組み替わる、生涯で最も劇的な季節です。",
             pick(tone,
                  "この長い転機は、抗うより乗りこなす意識が肝心です。変化を脱皮の好機と捉え、勝負と守りのメリハリをつけ"
                  "ること。事前に備えている人ほど、この大波を飛躍の追い風に変えられます。",
                  "この10年は抗うより乗りこなすことです。変化は脱皮と捉え、勝負と守りのメリハリをつけなさい。備えた者に"
                  "とって、大波は追い風にしかなりません。",
                  "この10年は、流れに逆らわず上手に乗りこなすことを意識してみてください。変化は脱皮のしるし。攻めどきと"
                  "守りどきを分けておけば、大波もあなたの追い風になってくれます。")}};
  }

  // Reached only when no period has 天剋地冲; the first 天中殺 period wins.
  for (const engine::FortuneRow& period : periods) {
    if (!period.isTenchusatsu) continue;
    const int year = m.koyomi.setsunen + period.startAge.value_or(context.daiun->ritsuun);
    const int a = ageIn(context, year);
    return {"大運天中殺が" + num(a) + "歳から",
            {"また、気の流れが大きく変わる「大運天中殺」の時期が【" + num(year) + "年（" + num(a) +
                 "歳）頃】から約10年巡ってきます。現状維持と内省、足場の再構築に適した、人生の大切な踊り場です。",
             pick(tone,
                  "天中殺の時期は、新規拡大より「整える」ことに徹するのが吉。焦らず力を蓄えた人ほど、明けたあとに大きく"
                  "飛躍できます。時刻表を知っておくことが最良の備えになります。",
                  "天中殺の時期は拡大禁物です。整えることに徹しなさい。焦らず力を蓄えた者だけが、明けてから一気に伸びま"
                  "す。時刻表を知ったいま、備えない理由はありません。",
                  "天中殺の時期は、新しく広げるより「整える」ことを大切にしてください。焦らず力を蓄えておけば、明けたあ"
                  "とに大きく伸びていけます。時期を知っているだけで、もう十分な備えになっていますよ。")}};
  }

  for (const engine::FortuneRow& row : nenun) {
    if (!row.at) continue;
    // Only a 対冲 that includes the day pillar counts here; clashes on other pillars do not.
    const bool spouseClash = std::any_of(row.isohou.begin(), row.isohou.end(), [](const engine::Interaction& i) {
      return i.kind == InteractionKind::taichu && i.pillars.contains(engine::ChartPillar::day);
    });
    if (!spouseClash) continue;
    const int y = row.at->year;
    return {"配偶者宮の対冲が" + num(y) + "年",
            {"また、人生の核（日支・配偶者宮）が正面からぶつかる「対冲」の時期が【" + num(y) + "年（" +
                 num(ageIn(context, y)) +
                 "歳時）】に巡ってきます。価値観や生活環境が大きく揺れ動きやすく、見直しと再出発の節目となります。",
             pick(tone,
                  "この時期は、正反対の力が働くからこそ、いったん立ち止まって本当に大切なものを選び直す好機です。衝突を"
                  "恐れず、しかし衝動的に動きすぎず——冷静な舵取りが、節目を実りある転換に変えます。",
                  "正反対の力が働く年です。立ち止まり、本当に大切なものを選び直しなさい。衝突を恐れず、しかし衝動では動"
                  "かないこと。冷静な舵取りだけが、節目を実りに変えます。",
                  "正反対の力が働く年だからこそ、いったん立ち止まって、本当に大切なものを選び直すチャンスです。慌てて決"
                  "めず、ゆっくり舵を取ってくださいね。それだけで節目は実りある転換になります。")}};
  }

  const TextTables& t = textTables();
  // A non-standard tone uses its overlay for the calm case when that overlay has paragraphs.
  // Otherwise the catalogue module's none variant is used, whatever the tone.
  if (tone != Tone::standard) {
    const Paragraphs* overlay = t.fortune.toneOverlays[overlayIndex(tone)].find("majorTurningPoints:none");
    if (overlay != nullptr && !overlay->empty()) return {"穏やかな変遷", *overlay};
  }
  const ModuleText* calm =
      t.fortune.modules[static_cast<std::size_t>(fortuneModuleIndex("majorTurningPoints"))].variants.find("none");
  // Without that variant there is no text to fall back to, so the module fails.
  if (calm == nullptr) throw ModuleBuildFailure{};
  return {"穏やかな変遷", calm->paragraphs};
}

}  // namespace

ModuleText buildMajorTurningPoints(const ModuleContext& context, Tone tone) {
  const engine::Meishiki& m = chartOf(context);
  // The context's current year and month. Month lines before M are written as past, those after M
  // as upcoming, and one equal to M as happening now.
  const int Y = context.year;
  const int M = context.month;
  const std::string age = num(ageIn(context, Y));
  const std::vector<MonthCandidate> candidates = monthCandidates(m, Y);

  Paragraphs paragraphs;
  std::string label = "重大転機：";
  // With no interacting months, the year is described as calm in the chosen tone and the label
  // gets no recent part.
  if (!candidates.empty()) {
    paragraphs.push_back("まず直近の年間バイオリズムです。今年【" + num(Y) + "年（" + age +
                         "歳）】は、以下の月が運気の節目となります。");
    std::vector<std::string> months;
    for (const MonthCandidate& c : candidates) {
      const std::string name(c.name), phenomenon(c.phenomenon);
      std::string line = "● " + num(c.month);
      if (c.month < M) {
        line += "月頃：「" + name + "」による『" + phenomenon + "』の波をすでに通過し、その影響が土台として残っています。";
      } else if (c.month > M) {
        line += "月頃：ここからの未来として、「" + name + "」による『" + phenomenon + "』のサインが控えています。";
      } else {
        line += "月頃（今まさにこの時期）：「" + name + "」による『" + phenomenon + "』の渦中にあります。";
      }
      paragraphs.push_back(std::move(line));
      months.push_back(num(c.month) + "月");
    }
    // For months 1, 4 and 7, the month part of the label joins 1月・4月・7月 with the middle dot; the
    // main point's label is appended after the slash.
    label += "直近 " + num(Y) + "年（" + join(months, "・") + "）／";
  } else {
    paragraphs.push_back(pick(
        tone,
        "まず直近については、今年【" + num(Y) + "年（" + age +
            "歳）】は命式との大きな衝突や強い結びつきはなく、比較的穏やかに過ごせる一年です。足元を整え、次の波に備える"
            "充電期と捉えましょう。",
        "まず直近です。今年【" + num(Y) + "年（" + age +
            "歳）】は命式との大きな衝突はありません。ならば足元を整えなさい。次の波に備える充電期——それがこの一年の正"
            "しい使い方です。",
        "まず直近についてです。今年【" + num(Y) + "年（" + age +
            "歳）】は命式との大きな衝突や強い結びつきのない、比較的穏やかに過ごせる一年です。焦らず足元を整えて、次の波"
            "にゆっくり備える充電の年にしてくださいね。"));
  }
  // The main turning point is appended in both cases, after the month lines, and its label ends
  // the module label.
  MainPoint main = mainTurningPoint(context, tone);
  label += main.label;
  paragraphs.insert(paragraphs.end(), main.paragraphs.begin(), main.paragraphs.end());
  return {std::move(label), std::move(paragraphs)};
}

}  // namespace hoshido::texts
