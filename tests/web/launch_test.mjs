// SPDX-License-Identifier: MIT
// launch_test.mjs: a browser that cannot start fails with its own reason as
// the first line, then what to do, and leaves nothing in the temporary
// folder. Stand-ins play the browsers that fail: Chromium without a usable
// sandbox (as in a container that forbids user namespaces), a Firefox that
// dies at once, and browsers that are not installed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { StartError, launch } from "./lib.mjs";

const fixture = fs.mkdtempSync(path.join(os.tmpdir(), "quillimore-launch-fixture-"));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "quillimore-launch-tmp-"));
const sandbox = "No usable sandbox! If this is a Debian system, please install the chromium-sandbox package to solve this problem.";
function standIn(name, text, status) {
    const file = path.join(fixture, name);
    fs.writeFileSync(file, `#!/bin/sh\necho '${text}' >&2\nexit ${status}\n`, { mode: 0o755 });
    return file;
}
const cases = [
    { name: "chromium", variable: "CHROMIUM",
        program: standIn("chromium", `[12:12:0101/000000.000000:FATAL:zygote_host_impl_linux.cc(128)] ${sandbox}`, 1),
        first: `Chromium could not start: ${sandbox} (exit status 1)`,
        advice: /install chromium-sandbox.*QUILLIMORE_BROWSER_NO_SANDBOX=1/ },
    { name: "chromium", variable: "CHROMIUM", program: path.join(fixture, "no-such-chromium"),
        first: /^Chromium could not start: spawn \S+no-such-chromium ENOENT/, advice: /not installed/ },
    { name: "firefox", variable: "FIREFOX",
        program: standIn("firefox", "XPCOMGlueLoad error for file libxul.so", 255),
        first: "Firefox could not start: XPCOMGlueLoad error for file libxul.so (exit status 255)",
        advice: /last output:\nXPCOMGlueLoad/ },
    { name: "webkit", variable: "WEBKIT_DRIVER", program: path.join(fixture, "no-such-driver"),
        first: /^WebKitWebDriver could not start: spawn \S+no-such-driver ENOENT/, advice: /not installed/ },
];

const faults = [];
process.env.TMPDIR = tmp;
for (const test of cases) {
    const saved = process.env[test.variable];
    process.env[test.variable] = test.program;
    let error;
    try {
        const browser = await launch({ name: test.name });
        await browser.close();
    } catch (caught) {
        error = caught;
    }
    process.env[test.variable] = saved;
    const what = `${test.name} (${path.basename(test.program)})`;
    const [first, ...rest] = String(error?.message).split("\n");
    if (!(error instanceof StartError))
        faults.push(`${what}: not a start failure: ${error?.stack ?? "it started"}`);
    else if (typeof test.first === "string" ? first !== test.first : !test.first.test(first))
        faults.push(`${what}: first line ${JSON.stringify(first)}`);
    else if (!test.advice.test(rest.join("\n")))
        faults.push(`${what}: no advice in ${JSON.stringify(rest.join("\n"))}`);
    const left = fs.readdirSync(tmp);
    if (left.length)
        faults.push(`${what}: left ${left.join(", ")} in the temporary folder`);
    console.log(`launch: ${what}: ${first}`);
}
fs.rmSync(fixture, { recursive: true, force: true });
fs.rmSync(tmp, { recursive: true, force: true });
if (faults.length) {
    console.error(`launch: FAILED:\n${faults.join("\n")}`);
    process.exitCode = 1;
} else {
    console.log("launch: passed");
}
