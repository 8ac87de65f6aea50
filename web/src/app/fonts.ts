// Self-hosted Japanese faces (fonts/faces.css, written by tools/fonts/faces.py).
// The program's own characters come from one file per family and weight;
// anything else, such as a client's name, from the variable Noto faces'
// unicode-range subsets, of which a page downloads only those of the
// characters it shows.
import './fonts/faces.css';

// The first chart uses every one of the program's faces: ask for them while
// the core is still loading rather than when the first chart is laid out.
export function loadProgramFaces(): void {
  for (const face of ['400 1em "HOSHIDO Sans"', '700 1em "HOSHIDO Sans"', '400 1em "HOSHIDO Serif"', '700 1em "HOSHIDO Serif"']) {
    document.fonts.load(face, '命').catch(() => {}); // a face that fails to load leaves the fallback in place
  }
}
