// The two decorative background tiles of the themed compatibility reports,
// 60 mm square, drawn here as SVG so they print as vectors.

const sparkle = (x: number, y: number, r: number, colour: string, opacity: number) =>
  `<path d="M${x} ${y - r}Q${x} ${y} ${x + r} ${y}Q${x} ${y} ${x} ${y + r}Q${x} ${y} ${x - r} ${y}Q${x} ${y} ${x} ${y - r}Z" fill="${colour}" fill-opacity="${opacity}"/>`;

/** A five-petal rose seen from above. */
const rose = (x: number, y: number, r: number) => {
  const petals = Array.from({ length: 5 }, (_, i) => {
    const a = (i * 72 * Math.PI) / 180;
    return `<ellipse cx="${(x + Math.cos(a) * r * 0.55).toFixed(2)}" cy="${(y + Math.sin(a) * r * 0.55).toFixed(2)}" rx="${(r * 0.55).toFixed(2)}" ry="${(r * 0.4).toFixed(2)}" transform="rotate(${i * 72} ${(x + Math.cos(a) * r * 0.55).toFixed(2)} ${(y + Math.sin(a) * r * 0.55).toFixed(2)})" fill="#f472b6" fill-opacity="0.22"/>`;
  }).join('');
  return `${petals}<circle cx="${x}" cy="${y}" r="${(r * 0.42).toFixed(2)}" fill="#db2777" fill-opacity="0.22"/><path d="M${x - r * 0.2} ${y}a${r * 0.2} ${r * 0.2} 0 1 1 ${r * 0.3} ${r * 0.1}" fill="none" stroke="#be185d" stroke-opacity="0.3" stroke-width="0.5"/>`;
};

const petal = (x: number, y: number, angle: number) =>
  `<path d="M${x} ${y}q3 -4 6 0q-3 4 -6 0z" transform="rotate(${angle} ${x} ${y})" fill="#f9a8d4" fill-opacity="0.35"/>`;

const bokeh = (x: number, y: number, r: number) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#fbcfe8" fill-opacity="0.35"/>`;

const ROMANCE = [
  bokeh(8, 50, 7),
  bokeh(47, 10, 5),
  bokeh(30, 34, 9),
  rose(14, 14, 8),
  rose(45, 44, 9),
  petal(34, 8, 20),
  petal(6, 36, -30),
  petal(52, 26, 60),
  petal(24, 54, 10),
  sparkle(27, 20, 2.6, '#ec4899', 0.45),
  sparkle(54, 6, 2, '#ec4899', 0.4),
  sparkle(6, 27, 1.6, '#ec4899', 0.4),
  sparkle(36, 52, 2.2, '#f472b6', 0.45),
].join('');

const sun = (x: number, y: number, r: number) => {
  const rays = Array.from({ length: 8 }, (_, i) => {
    const a = (i * 45 * Math.PI) / 180;
    const p = (k: number) => `${(x + Math.cos(a) * r * k).toFixed(2)} ${(y + Math.sin(a) * r * k).toFixed(2)}`;
    return `<path d="M${p(1.35)}L${p(1.85)}" stroke="#f97316" stroke-opacity="0.35" stroke-width="0.9" stroke-linecap="round"/>`;
  }).join('');
  return `<circle cx="${x}" cy="${y}" r="${r}" fill="#fdba74" fill-opacity="0.3"/>${rays}`;
};

const confetti = (x: number, y: number, angle: number, colour: string) =>
  `<rect x="${x}" y="${y}" width="3" height="1.3" rx="0.3" transform="rotate(${angle} ${x} ${y})" fill="${colour}" fill-opacity="0.45"/>`;

const FRIENDSHIP = [
  sun(15, 15, 6),
  sun(46, 43, 7),
  confetti(36, 8, 25, '#fb923c'),
  confetti(8, 40, -35, '#f59e0b'),
  confetti(28, 30, 60, '#fdba74'),
  confetti(52, 22, -15, '#ea580c'),
  confetti(22, 52, 40, '#fb923c'),
  confetti(4, 56, 10, '#f59e0b'),
  sparkle(30, 16, 2.4, '#f97316', 0.45),
  sparkle(55, 6, 1.8, '#fb923c', 0.45),
  sparkle(8, 28, 2, '#f97316', 0.4),
  sparkle(34, 48, 2.2, '#fb923c', 0.45),
].join('');

const tile = (body: string) =>
  `url("data:image/svg+xml,${encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" width="60mm" height="60mm" viewBox="0 0 60 60">${body}</svg>`)}")`;

/** CSS background images by layout id; plain paper has none. */
export const REPORT_TILES: Record<string, string | undefined> = {
  romance: tile(ROMANCE),
  friendship: tile(FRIENDSHIP),
};
