// SPDX-License-Identifier: MIT
// scale_test.mjs: the page on a screen of two device pixels to a CSS pixel,
// its canvas as the screen shows it: twice the grid's size, only black and
// the ants' colours for the fixed second, each cell a block of 2 x 2 device
// pixels of one colour. A canvas scaled smoothly would blend a cell into its
// neighbours. Chromium is started with --force-device-scale-factor=2 and
// its screenshot taken through DevTools; Firefox with the preference
// layout.css.devPixelsPerPx 2 in its profile, its screenshot taken through
// Marionette. (WebKit: GDK_SCALE=2 makes its devicePixelRatio 2, but
// WebKitWebDriver's screenshot then never comes, so it is not run there.)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { engine, fail, figures, run, sleep, waitFor } from "./lib.mjs";
import { decodePng } from "./png.mjs";

const scale = 2;
// 2026-01-01 00:00:00 UTC, in seconds.
const second = 1767225600;
const allowed = new Set(["0,0,0", ...execFileSync(process.execPath, [process.env.ANT_COLOURS, String(second)],
    { encoding: "utf8" }).trim().split("\n")]);

// The browser through a wrapper that sets the scale; the launcher takes the
// browser's path from CHROMIUM or FIREFOX. Firefox's wrapper adds the
// preference to the profile's user.js, written before the browser starts.
const wrappers = {
    chromium: ["CHROMIUM", "chromium", `exec "$QUILLIMORE_SCALED_BROWSER" --force-device-scale-factor=${scale} "$@"`],
    firefox: ["FIREFOX", "firefox-esr", `profile=
previous=
for argument in "$@"; do
    [ "$previous" != --profile ] || profile=$argument
    previous=$argument
done
[ -n "$profile" ] || { echo "scale_test: Firefox was started with no --profile" >&2; exit 1; }
echo 'user_pref("layout.css.devPixelsPerPx", "${scale}.0");' >>"$profile/user.js"
exec "$QUILLIMORE_SCALED_BROWSER" "$@"`],
};
if (!wrappers[engine])
    fail(`scale: not for ${engine}`);
const [variable, program, script] = wrappers[engine];
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "quillimore-scale-"));
process.on("exit", () => fs.rmSync(folder, { recursive: true, force: true }));
const wrapper = path.join(folder, program);
fs.writeFileSync(wrapper, `#!/bin/sh\n${script}\n`, { mode: 0o755 });
process.env.QUILLIMORE_SCALED_BROWSER = process.env[variable] ?? program;
process.env[variable] = wrapper;

// The whole page as the screen shows it, and where the canvas is in it, in
// CSS pixels.
async function screenshot(page, rect) {
    if (engine === "chromium") {
        const { data } = await page.send("Page.captureScreenshot", { format: "png", clip: { ...rect, scale: 1 } });
        return { shot: decodePng(Buffer.from(data, "base64")), x: 0, y: 0 };
    }
    return { shot: decodePng(Buffer.from(await page.screenshot(), "base64")), x: rect.x, y: rect.y };
}

await run("scale", async ({ browser, origin }) => {
    const page = await browser.open(`${origin}/`, { clock: second * 1000 });
    await waitFor("frames", async () => (await page.counts())?.uploads >= 200);
    await sleep(1000);
    const ratio = await page.evaluate("window.devicePixelRatio");
    if (ratio !== scale)
        fail(`devicePixelRatio ${ratio}, not ${scale}: the browser did not take the scale`);
    const rect = await page.evaluate(`(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.left + window.scrollX, y: r.top + window.scrollY, width: r.width, height: r.height };
    })()`);
    const { shot, x, y } = await screenshot(page, rect);
    const [width, height] = [Number(figures.GRID_WIDTH), Number(figures.GRID_HEIGHT)];
    console.log(`canvas ${rect.width} x ${rect.height} CSS pixels at (${rect.x}, ${rect.y}), ` +
        `screenshot ${shot.width} x ${shot.height}`);
    if (rect.width !== width || rect.height !== height)
        fail(`canvas of ${rect.width} x ${rect.height} CSS pixels, not ${width} x ${height}`);
    // The canvas's first device pixel, which must be one: a canvas at half a
    // CSS pixel is at a whole device pixel on this screen.
    const [left, top] = [x * scale, y * scale];
    if (!Number.isInteger(left) || !Number.isInteger(top) ||
        left + width * scale > shot.width || top + height * scale > shot.height)
        fail(`the canvas, ${width * scale} x ${height * scale} device pixels at (${left}, ${top}), ` +
            `is not whole in the screenshot of ${shot.width} x ${shot.height}`);

    const colour = (px, py) => {
        const at = ((top + py) * shot.width + left + px) * 4;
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
