// SPDX-License-Identifier: MIT
// frames_test.mjs: the page's frame period against the bare SDL loop's, built
// and shown the same way, in turns (page, bare, page, bare, ...); prints each
// one's median period and frames a second, and the ratio.
//   FRAME_PAIRS sets the number of turns (default 5).
import { engine, fail, run, waitFor } from "./lib.mjs";

const pairs = Number(process.env.FRAME_PAIRS ?? 5);
const pages = { page: "/", bare: "/tests/web/bare.html" };

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

await run("frames", async ({ browser, origin }) => {
    const periods = { page: [], bare: [] };
    for (let pair = 0; pair < pairs; ++pair) {
        for (const [name, address] of Object.entries(pages)) {
            const page = await browser.open(origin + address);
            // Past the start, which compiles the WebAssembly and makes the context.
            await waitFor(`${name} frames`, async () => (await page.counts())?.uploads >= 100);
            const { frames, ms } = await page.framesIn(2000);
            if (frames === 0)
                fail(`${name}: no frames`);
            periods[name].push(ms / frames);
            const errors = await page.errors();
            if (errors.length)
                fail(`${name}: errors:\n${errors.join("\n")}`);
            await page.close();
        }
    }
    const page = median(periods.page);
    const bare = median(periods.bare);
    for (const [name, period] of [["page", page], ["bare loop", bare]])
        console.log(`${name} (${engine}): ${period.toFixed(2)} ms a frame, ${(1000 / period).toFixed(1)} frames/s`);
    console.log(`ratio page / bare loop (${engine}): ${(page / bare).toFixed(3)} (${pairs} pairs, medians)`);
    // The program's own work in a frame is ten steps: far below the frame.
    // Runs read 0.91 to 1.05 in every engine; a page at half its frame rate
    // 1.6 (Firefox) to 1.94 (Chromium) (docs/browser.md).
    if (page / bare > 1.3)
        fail(`the page takes ${(page / bare).toFixed(2)} times the bare loop's frame`);
});
