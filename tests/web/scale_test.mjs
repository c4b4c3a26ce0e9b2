// SPDX-License-Identifier: MIT
// scale_test.mjs: the page on a screen of two device pixels to a CSS pixel
// (Chromium started with --force-device-scale-factor=2), its canvas as the
// screen shows it: twice the grid's size, only black and the ants' colours
// for the fixed second, each cell a block of 2 x 2 device pixels of one
// colour. A canvas scaled smoothly would blend a cell into its neighbours.
// Chromium only: the clients of tests/web/lib.mjs take screenshots through
// DevTools alone, and Firefox's scale is a preference of its profile
// (layout.css.devPixelsPerPx), which that client writes before it starts.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fail, figures, run, sleep, waitFor } from "./lib.mjs";
import { decodePng } from "./png.mjs";

const scale = 2;
// 2026-01-01 00:00:00 UTC, in seconds.
const second = 1767225600;
const allowed = new Set(["0,0,0", ...execFileSync(process.execPath, [process.env.ANT_COLOURS, String(second)],
    { encoding: "utf8" }).trim().split("\n")]);

// Chromium through a wrapper that adds the flag: the launcher takes the
// browser's path from CHROMIUM.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "quillimore-scale-"));
process.on("exit", () => fs.rmSync(folder, { recursive: true, force: true }));
const wrapper = path.join(folder, "chromium");
fs.writeFileSync(wrapper, `#!/bin/sh\nexec "$QUILLIMORE_SCALED_CHROMIUM" --force-device-scale-factor=${scale} "$@"\n`,
    { mode: 0o755 });
process.env.QUILLIMORE_SCALED_CHROMIUM = process.env.CHROMIUM ?? "chromium";
process.env.CHROMIUM = wrapper;

await run("scale", async ({ browser, origin }) => {
    const page = await browser.open(`${origin}/`, { clock: second * 1000 });
    await waitFor("frames", async () => (await page.counts())?.uploads >= 200);
    await sleep(1000);
    const ratio = await page.evaluate("window.devicePixelRatio");
    if (ratio !== scale)
        fail(`devicePixelRatio ${ratio}: the browser did not take --force-device-scale-factor=${scale}`);
    const rect = await page.evaluate(`(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.left + window.scrollX, y: r.top + window.scrollY, width: r.width, height: r.height };
    })()`);
    const { data } = await page.send("Page.captureScreenshot",
        { format: "png", clip: { ...rect, scale: 1 } });
    const shot = decodePng(Buffer.from(data, "base64"));
    const [width, height] = [Number(figures.GRID_WIDTH), Number(figures.GRID_HEIGHT)];
    console.log(`canvas ${rect.width} x ${rect.height} CSS pixels at (${rect.x}, ${rect.y}), ` +
        `screenshot ${shot.width} x ${shot.height}`);
    if (shot.width !== width * scale || shot.height !== height * scale)
        fail(`screenshot ${shot.width} x ${shot.height}, not ${width * scale} x ${height * scale}`);

    const colour = (x, y) => {
        const at = (y * shot.width + x) * 4;
        return `${shot.rgba[at]},${shot.rgba[at + 1]},${shot.rgba[at + 2]}`;
    };
    const strangers = new Map();
    const examples = [];
    let split = 0;
    const seen = new Set();
    for (let cy = 0; cy < height; ++cy)
        for (let cx = 0; cx < width; ++cx) {
            const first = colour(cx * scale, cy * scale);
            for (let dy = 0; dy < scale; ++dy)
                for (let dx = 0; dx < scale; ++dx) {
                    const c = colour(cx * scale + dx, cy * scale + dy);
                    seen.add(c);
                    if (!allowed.has(c))
                        strangers.set(c, (strangers.get(c) ?? 0) + 1);
                    if (c !== first && split++ < 5)
                        examples.push(`cell (${cx}, ${cy}): ${first} and ${c}`);
                }
        }
    const list = [...seen].sort();
    console.log(`${seen.size} colours: ${list.slice(0, 16).join(" ")}${seen.size > 16 ? " ..." : ""}`);
    if (strangers.size) {
        const list = [...strangers].sort((a, b) => b[1] - a[1]).slice(0, 8)
            .map(([c, n]) => `${c} (${n} pixels)`).join(", ");
        fail(`${strangers.size} colours neither black nor an ant's: ${list}; allowed ${[...allowed].join(" ")}`);
    }
    if (split)
        fail(`${split} device pixels differ from their cell's first: ${examples.join("; ")}`);
    const errors = await page.errors();
    if (errors.length)
        fail(`errors:\n${errors.join("\n")}`);
    await page.close();
});
