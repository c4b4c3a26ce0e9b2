// SPDX-License-Identifier: MIT
// failure_test.mjs: a browser that refuses WebGL. The renderer cannot be made,
// so the program prints its one error line, on the page and in the console,
// and ends with status 1 through the page's onExit.
import { fail, open, run, waitFor } from "./lib.mjs";

await run("failure", ["--disable-webgl"], async ({ browser, origin }) => {
    const page = await open(browser, `${origin}/`);
    const status = await waitFor("the exit status", () => page.exitStatus());
    if (status !== "1")
        fail(`exit status ${status}, not 1`);
    const output = await page.output();
    if (!/^Error in CSDL::CreateRenderer : [^\n]+$/.test(output))
        fail(`output ${JSON.stringify(output)}`);
    const logged = page.console.filter((m) => m.type === "log").map((m) => m.text);
    if (logged.length !== 1 || logged[0] !== output)
        fail(`console ${JSON.stringify(logged)}, not the output line alone`);
    const counts = await page.counts();
    if (counts.contexts !== 0 || counts.uploads !== 0)
        fail(`${counts.contexts} WebGL contexts and ${counts.uploads} uploads without WebGL`);
    console.log(`failure: ${output}`);
});
