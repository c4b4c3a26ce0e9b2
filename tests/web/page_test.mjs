// SPDX-License-Identifier: MIT
// page_test.mjs: the page as a visitor gets it, served over HTTP and as the
// one file opened from disk: one WebGL context, the title, a canvas of the
// grid's size, an empty output line and no errors; with the clock fixed,
// black and exactly the ants' colours for that second, and a picture
// that goes on changing. The served page also throttles in a background tab
// and resumes in front again.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { engine, fail, figures, root, run, sleep, waitFor } from "./lib.mjs";

// 2026-01-01 00:00:00 UTC, in seconds.
const second = 1767225600;
const expected = ["0,0,0", ...execFileSync(process.execPath, [process.env.ANT_COLOURS, String(second)],
    { encoding: "utf8" }).trim().split("\n")];
const expectedSet = [...new Set(expected)].sort();
// The grid's size, from the program's own figures.
const size = `${figures.GRID_WIDTH} ${figures.GRID_HEIGHT}`;

const cases = [
    { name: "served", url: (origin) => `${origin}/`, background: true },
    { name: "single file", url: () => pathToFileURL(path.join(root, "single", "quillimore.html")).href },
];

// WebKit under Xvfb reports every page hidden from the start and runs it at
// full pace all the same: there is no background to compare with.
const throttles = engine !== "webkit";

await run("page", async ({ browser, origin }) => {
    for (const test of cases) {
        const where = `${test.name} (${engine}): `;
        const page = await browser.open(test.url(origin), { clock: second * 1000, preserve: true });
        // A few seconds of frames.
        await waitFor(`${where}frames`, async () => (await page.counts())?.uploads >= 200);
        await sleep(2000);

        const counts = await page.counts();
        if (counts.contexts !== 1)
            fail(`${where}${counts.contexts} WebGL contexts, not 1`);
        const title = await page.evaluate("document.title");
        if (title !== "Quillimore")
            fail(`${where}title ${JSON.stringify(title)}`);
        const canvas = await page.evaluate(`(() => {
            const c = document.getElementById("canvas");
            const r = c.getBoundingClientRect();
            return [c.width, c.height, r.width, r.height].join(" ");
        })()`);
        if (canvas !== `${size} ${size}`)
            fail(`${where}canvas (pixels, CSS pixels) ${canvas}, not ${size.replace(" ", " x ")} both`);
        const output = await page.output();
        if (output !== "")
            fail(`${where}output line ${JSON.stringify(output)}`);

        const first = await page.capture();
        console.log(`${where}${first.colours.length} colours: ${first.colours.join(" ")}`);
        if (JSON.stringify(first.colours) !== JSON.stringify(expectedSet))
            fail(`${where}colours ${first.colours.join(" ")}; expected ${expectedSet.join(" ")}`);
        if (first.translucent !== 0)
            fail(`${where}${first.translucent} pixels not opaque`);
        await sleep(1000);
        const later = await page.capture();
        if (later.hash === first.hash)
            fail(`${where}the picture did not change in a second`);

        if (test.background && throttles) {
            // Another tab in front: the browser throttles the hidden one's timers.
            const hidden = await page.background(3000);
            if (hidden === null)
                fail(`${where}the page was never hidden behind another tab`);
            const shown = await page.framesIn(2000);
            const rate = (shown.frames * 1000) / shown.ms;
            console.log(`${where}${hidden.toFixed(1)} frames/s in the background, ` +
                `${rate.toFixed(1)} in front`);
            if (hidden > 5)
                fail(`${where}not throttled in the background`);
            if (rate < 20)
                fail(`${where}did not resume in front`);
        } else if (test.background) {
            console.log(`${where}the background is not checked: ${engine} shows the page as hidden ` +
                "from the start and does not throttle it");
        }
        const errors = await page.errors();
        if (errors.length)
            fail(`${where}errors:\n${errors.join("\n")}`);
        await page.close();
    }
});
