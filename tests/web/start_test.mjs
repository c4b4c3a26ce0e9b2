// SPDX-License-Identifier: MIT
// start_test.mjs: a page whose module cannot start shows one line saying so
// and why, and sets the exit status 1: index.html opened from disk (which
// may not fetch its WebAssembly; an engine that lets it runs the program),
// and a host that lacks quillimore.wasm or quillimore.js.
import path from "node:path";
import { pathToFileURL } from "node:url";
import { engine, fail, root, run, serve, waitFor } from "./lib.mjs";

const line = /^Quillimore could not start: [^\n]+$/;
const fromDisk = /; serve this folder over HTTP or open single\/quillimore\.html$/;

await run("start", async ({ browser }) => {
    const cases = [
        { name: "index.html from disk", url: pathToFileURL(path.join(root, "index.html")).href, disk: true },
        { name: "no quillimore.wasm", missing: "quillimore.wasm", because: /quillimore\.wasm|wasm/ },
        { name: "no quillimore.js", missing: "quillimore.js", because: /could not load \S*quillimore\.js/ },
    ];
    for (const test of cases) {
        const server = test.missing ? await serve(root, { missing: [test.missing] }) : null;
        try {
            const page = await browser.open(test.url ?? `${server.origin}/`, { instrument: false });
            const outcome = await waitFor(`${test.name}: a line or the program`, () => page.evaluate(
                `!document.documentElement ? null : document.documentElement.dataset.exitStatus ? "ended" :
                 typeof Module === "object" && Module.calledRun ? "runs" : null`));
            const output = await page.output();
            if (outcome === "runs" && test.disk) {
                console.log(`start (${engine}): ${test.name}: the program runs`);
            } else {
                const status = await page.exitStatus();
                if (status !== "1")
                    fail(`${test.name}: exit status ${status}, not 1`);
                if (!line.test(output) || (test.because && !test.because.test(output)))
                    fail(`${test.name}: output ${JSON.stringify(output)}`);
                if (fromDisk.test(output) !== Boolean(test.disk))
                    fail(`${test.name}: ${test.disk ? "no" : "a"} hint for a page from disk: ${output}`);
                console.log(`start (${engine}): ${test.name}: ${output}`);
            }
            await page.close();
        } finally {
            await server?.close();
        }
    }
});
