// SPDX-License-Identifier: MIT
// failure_test.mjs: a browser that refuses WebGL (Chromium's --disable-webgl,
// Firefox's webgl.disabled, MiniBrowser's --enable-webgl=false). The renderer cannot be made,
// so the program prints its one error line, on the page and in the console,
// and ends with status 1 through the page's onExit.
import { engine, fail, run, waitFor } from "./lib.mjs";

await run("failure", async ({ browser, origin }) => {
    const page = await browser.open(`${origin}/`);
    const status = await waitFor("the exit status", () => page.exitStatus());
    if (status !== "1")
        fail(`exit status ${status}, not 1`);
    const output = await page.output();
    if (!/^Error in CSDL::CreateRenderer : [^\n]+$/.test(output))
        fail(`output ${JSON.stringify(output)}`);
    const logged = (await page.console()).filter((m) => m.type === "log").map((m) => m.text);
    if (logged.length !== 1 || logged[0] !== output)
        fail(`console ${JSON.stringify(logged)}, not the output line alone`);
    const counts = await page.counts();
    if (counts.contexts !== 0 || counts.uploads !== 0)
        fail(`${counts.contexts} WebGL contexts and ${counts.uploads} uploads without WebGL`);
    const errors = await page.errors();
    if (errors.length)
        fail(`errors:\n${errors.join("\n")}`);
    console.log(`failure (${engine}): ${output}`);
}, { webgl: false });
