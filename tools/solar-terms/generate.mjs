#!/usr/bin/env node
// Generates core/engine/data/solar_terms.json: the entry instants of the twelve
// 節 solar terms for every civil year 1896–2069, in JST to the nearest minute.
//
// Each instant is when the Sun's apparent geocentric ecliptic longitude (true
// equinox and ecliptic of date, light-time and aberration included) reaches
// 285° + 30°·k, found with Astronomy Engine's SearchSunLongitude. Every
// instant is then recomputed independently with PyEphem (crosscheck.py) and
// the largest difference is recorded in `meta.crossCheck`; a difference
// above the tolerance stops the run.
//
// The output depends only on the two libraries, so running this again gives
// the same file byte for byte.
//
//   node tools/solar-terms/generate.mjs            write the table
//   node tools/solar-terms/generate.mjs --check    exit 1 unless the committed file is current
//   node tools/solar-terms/generate.mjs --years 1984,2069
//                                                  print those years' records as JSON (no cross-check)
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Astronomy from 'astronomy-engine';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = join(here, '..', '..');
const outputPath = join(repoRoot, 'core', 'engine', 'data', 'solar_terms.json');
const require = createRequire(import.meta.url);
const astronomyVersion = JSON.parse(readFileSync(
  join(dirname(require.resolve('astronomy-engine')), 'package.json'), 'utf8')).version;

const FIRST_YEAR = 1896;
const LAST_YEAR = 2069;
const TOLERANCE_SECONDS = 120;
// The day this generation method was fixed; bump it when the method or a
// library version changes, so the file stays a pure function of this script.
const GENERATED_AT = '2026-12-15';

const JST_OFFSET_MS = 9 * 3600 * 1000;
const DAY_MS = 86400 * 1000;

// In time order within a civil year; monthShi is the branch of the month the term opens.
const TERMS = [
  { sekki: '小寒', longitude: 285, monthShi: 1 },
  { sekki: '立春', longitude: 315, monthShi: 2 },
  { sekki: '啓蟄', longitude: 345, monthShi: 3 },
  { sekki: '清明', longitude: 15, monthShi: 4 },
  { sekki: '立夏', longitude: 45, monthShi: 5 },
  { sekki: '芒種', longitude: 75, monthShi: 6 },
  { sekki: '小暑', longitude: 105, monthShi: 7 },
  { sekki: '立秋', longitude: 135, monthShi: 8 },
  { sekki: '白露', longitude: 165, monthShi: 9 },
  { sekki: '寒露', longitude: 195, monthShi: 10 },
  { sekki: '立冬', longitude: 225, monthShi: 11 },
  { sekki: '大雪', longitude: 255, monthShi: 0 },
];

// Exact instant (ms since the epoch, UT) at which the term k of a civil year begins.
function termInstant(year, k) {
  // The k-th term falls about 5 + 30.44·k days into the year; start the search
  // a few days earlier and give it three weeks.
  const start = new Date(Date.UTC(year, 0, 1) + Math.round((30.44 * k) * DAY_MS) - 2 * DAY_MS);
  const t = Astronomy.SearchSunLongitude(TERMS[k].longitude, start, 21);
  if (t === null) throw new Error(`no solution for ${year} ${TERMS[k].sekki}`);
  return t.date.getTime();
}

const pad = (n, width = 2) => String(n).padStart(width, '0');

// "1896-01-06T03:56+09:00": the JST wall-clock minute nearest to the instant.
function jstMinuteText(ms) {
  const d = new Date(Math.round(ms / 60000) * 60000 + JST_OFFSET_MS);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}` +
    `T${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}+09:00`;
}

function computeYears(years) {
  return years.map((year) => ({
    year,
    terms: TERMS.map((term, k) => ({ ...term, ms: termInstant(year, k) })),
  }));
}

function yearRecord({ year, terms }) {
  return {
    year,
    setsuiri: terms.map(({ sekki, ms, monthShi }) => ({ sekki, at: jstMinuteText(ms), monthShi })),
  };
}

function crossCheck(computed) {
  const requests = computed.flatMap(({ year, terms }) =>
    terms.map(({ sekki, longitude, ms }) => ({ year, sekki, longitude, approxMs: ms })));
  const run = spawnSync('/usr/bin/python3', [join(here, 'crosscheck.py')], {
    input: JSON.stringify(requests), encoding: 'utf8', maxBuffer: 64 << 20,
  });
  if (run.status !== 0) throw new Error(`crosscheck.py failed: ${run.stderr}`);
  const report = JSON.parse(run.stdout);
  let worst = { diff: -1, at: '' };
  report.instants.forEach((otherMs, i) => {
    const diff = Math.abs(otherMs - requests[i].approxMs) / 1000;
    if (diff > worst.diff) worst = { diff, at: `${requests[i].year}年${requests[i].sekki}` };
  });
  if (worst.diff > TOLERANCE_SECONDS) {
    throw new Error(`cross-check failed: ${worst.diff.toFixed(1)} s at ${worst.at}`);
  }
  return {
    library: report.library,
    maxDiffSeconds: Math.round(worst.diff * 10) / 10,
    maxDiffAt: worst.at,
    toleranceSeconds: TOLERANCE_SECONDS,
  };
}

// One term per line, so a regenerated table diffs readably.
function render(meta, years) {
  const lines = ['{', '  "meta": {'];
  const metaEntries = Object.entries(meta);
  metaEntries.forEach(([key, value], i) => {
    lines.push(`    ${JSON.stringify(key)}: ${JSON.stringify(value, null, 1).replace(/\n\s*/g, ' ')}` +
      (i + 1 < metaEntries.length ? ',' : ''));
  });
  lines.push('  },', '  "years": [');
  years.forEach((y, i) => {
    lines.push(`    {"year": ${y.year}, "setsuiri": [`);
    y.setsuiri.forEach((e, j) => {
      lines.push(`      {"sekki": ${JSON.stringify(e.sekki)}, "at": ${JSON.stringify(e.at)}, ` +
        `"monthShi": ${e.monthShi}}` + (j + 1 < y.setsuiri.length ? ',' : ''));
    });
    lines.push('    ]}' + (i + 1 < years.length ? ',' : ''));
  });
  lines.push('  ]', '}', '');
  return lines.join('\n');
}

function generateTable() {
  const allYears = [];
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) allYears.push(y);
  const computed = computeYears(allYears);
  const meta = {
    generatedAt: GENERATED_AT,
    generator: `tools/solar-terms/generate.mjs (astronomy-engine ${astronomyVersion})`,
    method: '定気法: 太陽の地心視黄経（真春分点・真黄道基準、光行差・章動を含む）が 285°+30°·k に達する瞬間',
    crossCheck: crossCheck(computed),
    timezone: '+09:00 (JST)',
    precision: 'minute (nearest)',
    range: { from: FIRST_YEAR, to: LAST_YEAR },
    guaranteedRange: { from: 1897, to: 2068 },
    monthShiLegend: '子=0 丑=1 寅=2 卯=3 辰=4 巳=5 午=6 未=7 申=8 酉=9 戌=10 亥=11',
  };
  return render(meta, computed.map(yearRecord));
}

const args = process.argv.slice(2);
if (args[0] === '--years') {
  const years = (args[1] ?? '').split(',').filter(Boolean).map(Number);
  if (years.length === 0 || years.some((y) => !Number.isInteger(y))) {
    console.error('usage: generate.mjs --years 1984,1990');
    process.exit(2);
  }
  process.stdout.write(JSON.stringify({ years: computeYears(years).map(yearRecord) }) + '\n');
} else if (args[0] === '--check') {
  const current = readFileSync(outputPath, 'utf8');
  if (current !== generateTable()) {
    console.error(`${outputPath} is not what the generator produces; run it again`);
    process.exit(1);
  }
  console.log('solar_terms.json is current');
} else if (args.length === 0) {
  writeFileSync(outputPath, generateTable());
  console.log(`wrote ${outputPath}`);
} else {
  console.error('usage: generate.mjs [--check | --years Y1,Y2,...]');
  process.exit(2);
}
