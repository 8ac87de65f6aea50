// Waiting for a PDF the program prints through the --print-to seam.
import { existsSync, readFileSync, statSync } from 'node:fs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Resolves once `pdf` exists, has stopped growing and ends with its %%EOF marker (or after 30 s). */
export async function waitForPdf(pdf) {
  let size = -1;
  for (let i = 0; i < 300; i++) {
    await sleep(100);
    if (!existsSync(pdf)) continue;
    const now = statSync(pdf).size;
    if (now > 0 && now === size && readFileSync(pdf).subarray(-1024).toString('latin1').includes('%%EOF')) return;
    size = now;
  }
}
